#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "app/app.h"

namespace app {

namespace {

// The terminal's own controls for the screen's colours and clearing.
constexpr const char* BACKGROUND_GREEN = "\033[42m";    // colour 2
constexpr const char* TEXT_YELLOW = "\033[93m";         // colour 14, bright yellow
constexpr const char* CLEAR_SCREEN = "\033[2J";         // the whole screen, in the new colours
constexpr const char* CURSOR_HOME = "\033[H";

// A terminal that cannot take control sequences says so by TERM.
bool takes_controls()
{
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

}  // namespace

void setup_screen()
{
    if (!isatty(STDOUT_FILENO) || !takes_controls())
        return;                 // redirected output stays plain text
    std::printf("%s%s%s%s", BACKGROUND_GREEN, TEXT_YELLOW, CLEAR_SCREEN, CURSOR_HOME);
    std::fflush(stdout);
}

}  // namespace app
