// The mission flow's table of moves.
#include "game/missions/MissionFlow.h"

#include <initializer_list>

namespace missionflow {
namespace {
using S = MissionState;

struct Move {
  S from;
  std::initializer_list<S> to;
};

// The moves other than a mission start and the pause, which may come from anywhere.
const Move kMoves[] = {
    {S::Idle, {S::Tutorial}},
    {S::Intro, {S::Briefing, S::Celebrating, S::Dying}},
    {S::Briefing, {S::Celebrating, S::Dying}},
    {S::Playing, {S::Celebrating, S::Dying}},
    {S::Celebrating, {S::Result}},
    {S::Dying, {S::Failed, S::Playing, S::Briefing}},
    {S::Failed, {S::Playing, S::Briefing}},
};
}  // namespace

const char* Name(MissionState s) {
  switch (s) {
    case S::Idle:
      return "Idle";
    case S::Tutorial:
      return "Tutorial";
    case S::Intro:
      return "Intro";
    case S::Briefing:
      return "Briefing";
    case S::Playing:
      return "Playing";
    case S::Paused:
      return "Paused";
    case S::Celebrating:
      return "Celebrating";
    case S::Result:
      return "Result";
    case S::Dying:
      return "Dying";
    case S::Failed:
      return "Failed";
    case S::Completed:
      return "Completed";
  }
  return "?";
}

bool Allows(MissionState from, MissionState to) {
  if (from == to) return true;
  // A mission start, and the pause window in either direction.
  if (to == S::Intro || to == S::Playing || to == S::Completed || to == S::Paused || from == S::Paused) return true;
  for (const Move& m : kMoves)
    if (m.from == from)
      for (S t : m.to)
        if (t == to) return true;
  return false;
}

}  // namespace missionflow
