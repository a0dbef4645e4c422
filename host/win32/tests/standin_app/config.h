// The stand-in application's lower layer, as the real one's net/config.h: the server address
// check that the engine adapter asks for before it builds the view.
#pragma once

#include <string>

namespace config {

struct ServerChoice {
    // What the application tells the user when it cannot run with the address; empty when it
    // can.
    std::string error;
};

// Refused when the program's plan holds "bad-server".
ServerChoice server();

} // namespace config
