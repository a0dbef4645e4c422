// A stand-in for the UI engine in the host's tests: its view is a plain child window that
// draws a frame whenever a redraw is asked and posted, and everything the host asks of the
// engine is recorded. What it answers is set through its plan.
#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../engine.h"
#include "report.h"

namespace standin {

struct Plan {
    bool no_engine = false;
    bool no_view = false;
    // Closes the top-level window once the first frame has been shown.
    bool close_after_first_frame = false;
    // Messages the engine answers itself, with the result it gives.
    std::map<UINT, LRESULT> claimed;
};

struct Record {
    int controllers_created = 0;
    int controllers_released = 0;
    int view_width = 0;
    int view_height = 0;
    std::optional<engine::Project> project;
    std::vector<std::string> registrars_asked;
    // "plugin-function registrar-name", in the order the host registered them.
    std::vector<std::string> plugins_registered;
    std::vector<UINT> offered;
    int font_reloads = 0;
    int redraws_asked = 0;
    int frames_drawn = 0;
    int output_resyncs = 0;
    std::vector<HMONITOR> dpi_monitors;
    // Whether the quit message was already waiting when the controller was released.
    std::optional<bool> quit_posted_at_release;
    // Whether the top-level window was visible when each frame was drawn.
    std::vector<bool> visible_at_frame;
    // Every call in order, as short words.
    std::vector<std::string> calls;
};

Plan &plan();
Record &record();
// A fresh plan and record for the next test.
void reset();

// The view window of the controller that exists, or null.
HWND viewWindow();

// Asks the controller that exists for a new frame, as the engine does by itself.
void redraw();

// Delivers every message already waiting for the thread, and the ones those post, until the
// queue is empty. Leaves a quit message in the queue. Returns the number delivered.
int pumpMessages();

// The stand-in program's plan (report.h) takes the words "no-engine", "no-view" and
// "close-after-first-frame".

} // namespace standin
