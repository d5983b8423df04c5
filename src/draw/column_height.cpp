/*
 * Allows one pitch beyond the n rows, plus the rule gap.
 */
#include "draw/sheet.h"

namespace draw {

double column_height(const table_plan* t, int n)
{
    return (n + 1) * t->type.pitch + TABLE_RULE_GAP_MM;
}

}  // namespace draw
