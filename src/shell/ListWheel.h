// The mouse wheel over the lists (combo boxes) of every form: a list the person is not in takes
// no turn of the wheel. The turn goes on to what holds the list (a scrolled panel scrolls) and the
// list keeps its choice: a list changed under a pointer that only rests on it would run no rule
// of its form (the form's figures would not follow it, and the row stored would not be the one
// shown), and could hide a box that holds a text it refuses, with nothing said. In the list that
// has the focus a turn is a choice as the arrow keys make one: the list's `activated` runs the
// rules a choice made with a click runs, and leaving the list runs its leave rule.
#pragma once

namespace tarvi::shell {

// Sets the rule for the whole program, once (later calls do nothing). The frame sets it.
void KeepTheWheelToTheListInUse();

}  // namespace tarvi::shell
