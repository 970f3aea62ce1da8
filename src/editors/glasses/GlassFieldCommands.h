/*
 * Describes the two glass fields the glasses editor sets, each as a type given to SetFieldCommand:
 * its value type, a command id, the text of its undo step, and how the value is read from and
 * written to a Glass.
 */
#pragma once

#include "SetFieldCommand.h"

// The fields of a glass that the glasses editor sets.

struct GlassHotspotField : GlassField {
    using Value = quint8;  // 255 stands for "(Unassigned)"
    static constexpr int Id = 0x4701;
    static QString Text() { return QStringLiteral("Set Hotspot"); }
    // HotSpotID is returned as a number, with 255 for no hotspot.
    static Value Get(const Glass& glass) { return glass.HotSpotID; }
    static void Set(Glass& glass, Value value) { glass.HotSpotID = value; }
};
using SetGlassHotspotCommand = SetFieldCommand<GlassHotspotField>;

struct GlassDisplayTextField : GlassField {
    using Value = QString;
    static constexpr int Id = 0x4702;
    static QString Text() { return QStringLiteral("Edit Display Text"); }
    static Value Get(const Glass& glass) { return glass.DisplayText; }
    static void Set(Glass& glass, const Value& value) { glass.DisplayText = value; }
};
using SetGlassDisplayTextCommand = SetFieldCommand<GlassDisplayTextField>;
