/*
 * Holds one table for the whole run, built on first use.
 */
#include "platform/web/GlyphTable.h"

const GlyphTable& ReadoutGlyphs() {
  static const GlyphTable table{"", nullptr, nullptr, 13};
  return table;
}
