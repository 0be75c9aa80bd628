// The mission controller's states and the moves between them, in one table.
//
//   Idle --start--> Tutorial --tutorial done--> Intro (the shot) --> Briefing --OK--> Playing
//   Playing --all targets--> Celebrating (the orbit) --> Result (next, home, rate, double)
//   Playing --hero down--> Dying --3 s--> Failed --revive--> Playing (or Briefing before the OK)
//   no mission left --> Completed;  any state <--> Paused (the pause window)
//
// A mission start (getQuest) may come from any state, so Intro, Playing and Completed may follow any
// state. A move the table does not hold still happens (the flow never stalls) and is logged once.
#pragma once

enum class MissionState { Idle, Tutorial, Intro, Briefing, Playing, Paused, Celebrating, Result, Dying, Failed, Completed };

namespace missionflow {

const char* Name(MissionState s);
// Whether the table holds the move from `from` to `to`.
bool Allows(MissionState from, MissionState to);

}  // namespace missionflow
