// The part of the row popups' handling that the main window's Open event shares.
#pragma once

class Main;

namespace sign {

// Enables row i's time and speed popups as its effect popup says; an effect popup with no
// row selected changes neither.
void EnableTimingPopups(Main& w, int i);

}  // namespace sign
