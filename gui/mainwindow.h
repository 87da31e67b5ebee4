#pragma once
// The program's main window, as the toolkit needs to know it: the owner of
// tracked popup menus, the window Escape never closes, the window a message
// box without a parent gives the focus back to. The application shell sets
// it when its main window exists and clears it when that window goes.

class IWindow;

// Null before the main window exists and after it is gone.
IWindow* getMainWindow();
// Holds the window (null clears).
void setMainWindow(IWindow* window);
