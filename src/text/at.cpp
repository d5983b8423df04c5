/*
 * Joins the escaped name and the decimal line number with a colon.
 */
#include <string>

#include "text/text.h"

namespace text {

std::string at(const char* name, long line)
{
    return shown(name) + ":" + std::to_string(line);
}

}  // namespace text
