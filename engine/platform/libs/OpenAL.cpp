// OpenAL Soft opened with the first audio device: a headless run, silent, never opens one.
#include <AL/al.h>
#include <AL/alc.h>

#include "engine/platform/libs/OnDemand.h"

namespace {

vz::platform::SharedLibrary& OpenAL() {
  static vz::platform::SharedLibrary lib("libopenal.so.1");
  return lib;
}

}  // namespace

// The device and the queries about devices open the library.
VZ_ONDEMAND(OpenAL(), true, ALCdevice*, alcOpenDevice, (const ALCchar* devicename), (devicename), nullptr)
VZ_ONDEMAND(OpenAL(), true, const ALCchar*, alcGetString, (ALCdevice * device, ALCenum param), (device, param), nullptr)
VZ_ONDEMAND(OpenAL(), true, ALCboolean, alcIsExtensionPresent, (ALCdevice * device, const ALCchar* extname), (device, extname),
            ALC_FALSE)

// The rest works on a device or a context: nothing to do before the library is open.
VZ_ONDEMAND(OpenAL(), false, ALCboolean, alcCloseDevice, (ALCdevice * device), (device), ALC_FALSE)
VZ_ONDEMAND(OpenAL(), false, ALCcontext*, alcCreateContext, (ALCdevice * device, const ALCint* attrlist), (device, attrlist),
            nullptr)
VZ_ONDEMAND(OpenAL(), false, void, alcDestroyContext, (ALCcontext * context), (context), void())
VZ_ONDEMAND(OpenAL(), false, ALCboolean, alcMakeContextCurrent, (ALCcontext * context), (context), ALC_FALSE)
VZ_ONDEMAND(OpenAL(), false, ALCcontext*, alcGetCurrentContext, (void), (), nullptr)
VZ_ONDEMAND(OpenAL(), false, void, alcGetIntegerv, (ALCdevice * device, ALCenum param, ALCsizei size, ALCint* values),
            (device, param, size, values), void())
VZ_ONDEMAND(OpenAL(), false, ALenum, alGetError, (void), (), AL_INVALID_OPERATION)
VZ_ONDEMAND(OpenAL(), false, void, alGenBuffers, (ALsizei n, ALuint* buffers), (n, buffers), void())
VZ_ONDEMAND(OpenAL(), false, void, alDeleteBuffers, (ALsizei n, const ALuint* buffers), (n, buffers), void())
VZ_ONDEMAND(OpenAL(), false, void, alBufferData,
            (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei samplerate),
            (buffer, format, data, size, samplerate), void())
VZ_ONDEMAND(OpenAL(), false, void, alGenSources, (ALsizei n, ALuint* sources), (n, sources), void())
VZ_ONDEMAND(OpenAL(), false, void, alDeleteSources, (ALsizei n, const ALuint* sources), (n, sources), void())
VZ_ONDEMAND(OpenAL(), false, void, alSourcef, (ALuint source, ALenum param, ALfloat value), (source, param, value), void())
VZ_ONDEMAND(OpenAL(), false, void, alSource3f, (ALuint source, ALenum param, ALfloat value1, ALfloat value2, ALfloat value3),
            (source, param, value1, value2, value3), void())
VZ_ONDEMAND(OpenAL(), false, void, alSourcei, (ALuint source, ALenum param, ALint value), (source, param, value), void())
VZ_ONDEMAND(OpenAL(), false, void, alGetSourcei, (ALuint source, ALenum param, ALint* value), (source, param, value), void())
VZ_ONDEMAND(OpenAL(), false, void, alSourcePlay, (ALuint source), (source), void())
VZ_ONDEMAND(OpenAL(), false, void, alSourcePause, (ALuint source), (source), void())
VZ_ONDEMAND(OpenAL(), false, void, alSourceStop, (ALuint source), (source), void())
VZ_ONDEMAND(OpenAL(), false, void, alListenerf, (ALenum param, ALfloat value), (param, value), void())
