// The ad countdown panel.
#include "game/frontend/IntersentialLoadingScrean.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

std::string IntersentialLoadingScrean::MessageFor(float timeLeft) {
  const long n = long(std::ceil(timeLeft));
  if (n >= 1) return "Loading ad in " + std::to_string(n);
  return "Loading " + std::string(size_t(std::labs(n % 4)), '.');
}

void IntersentialLoadingScrean::OnEnable() { m_time = 3; }

void IntersentialLoadingScrean::Update() {
  m_time -= vz::Time::deltaTime;
  // A panel left up for days stays a few seconds below zero rather than losing float precision.
  if (m_time < -4000) m_time += 4000;
  if (auto* t = m_loadingMessage.get()) t->text = MessageFor(m_time);
}

VZ_REFLECT(IntersentialLoadingScrean) {
  VZ_FIELD(m_loadingMessage);
  VZ_FIELD(m_time);
}
