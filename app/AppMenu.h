// BMNUBAR: the application menu and toolbar shown while the main object UTARVI is active.
#pragma once

namespace tarvi::shell {

class Frame;

inline constexpr const char* kAppMenuName = "BMNUBAR";
inline constexpr int kAppItemTotal = 15;

// Builds the fourteen entries (or, when built already, only drops the own items); count n + 15.
void AppMenuBar(Frame& frame, int ownItems);
// The two buttons of the application toolbar (nothing when built already).
void AppToolbar(Frame& frame);
// The application's key routine: maps no key.
void AppMenuKeys(int key, int shift);

}  // namespace tarvi::shell
