#include "richtext/rtf/rtf_destinations.h"

namespace jov::richtext::rtf {

namespace {

using enum DestParent;
using enum DestReading;

constexpr DestinationRow kDestinations[] = {
    {Cw::kFonttbl, Dest::FontTable, Any, Always},
    {Cw::kColortbl, Dest::ColorTable, Any, Always},
    {Cw::kStylesheet, Dest::StyleSheet, Any, Always},
    {Cw::kPict, Dest::Picture, BodyOrShape, Always},
    {Cw::kField, Dest::Body, Body, Always, DestOtherwise::Ignore},
    {Cw::kFldinst, Dest::FieldInst, Field, Always},
    {Cw::kFldrslt, Dest::Body, Field, Always},
    {Cw::kFootnote, Dest::Body, Body, Notes},
    {Cw::kBkmkstart, Dest::Bookmark, Body, Always},
    {Cw::kListtable, Dest::ListTable, Any, Lists},
    {Cw::kList, Dest::List, ListTable, Always},
    {Cw::kListlevel, Dest::ListLevel, ListOrOverrideLevel, Always},
    {Cw::kLeveltext, Dest::LevelText, ListLevel, Always},
    {Cw::kListoverridetable, Dest::ListOverrideTable, Any, Lists},
    {Cw::kListoverride, Dest::ListOverride, ListOverrideTable, Always},
    {Cw::kLfolevel, Dest::ListOverrideLevel, ListOverride, Always},
    // Markers are numbered from the list definitions when lists are read; else these are their text.
    {Cw::kListtext, Dest::Body, Any, ListsAsText},
    {Cw::kPntext, Dest::Body, Any, ListsAsText},
    {Cw::kPn, Dest::LegacyList, Body, Lists},
    {Cw::kPntxtb, Dest::LegacyBefore, LegacyList, Always},
    {Cw::kPntxta, Dest::LegacyAfter, LegacyList, Always},
    // Read like the text around them: a picture's stand-in, an object's result, a nested row's properties.
    {Cw::kShppict, Dest::Body, Any, Always},
    {Cw::kResult, Dest::Body, Any, Always},
    {Cw::kObject, Dest::Body, Any, Always},
    {Cw::kNesttableprops, Dest::Body, Any, Always},
    // A shape or text box: its text and its picture (a property's value) are paragraphs at its
    // anchor; its other properties and the stand-in drawn by older readers (\shprslt) are skipped.
    {Cw::kShp, Dest::Body, BodyOrShape, Always},  // also a shape of a group shape
    {Cw::kShpinst, Dest::Shape, BodyOrShape, Always},
    {Cw::kSp, Dest::Shape, BodyOrShape, Always},
    {Cw::kSv, Dest::Shape, BodyOrShape, Always},
    {Cw::kShptxt, Dest::Body, BodyOrShape, Always},
};

Dest parentDest(DestParent parent) {
    switch (parent) {
    case ListTable: return Dest::ListTable;
    case List: return Dest::List;
    case ListLevel: return Dest::ListLevel;
    case ListOverrideTable: return Dest::ListOverrideTable;
    case ListOverride: return Dest::ListOverride;
    case LegacyList: return Dest::LegacyList;
    case Any: case Body: case Field: case ListOrOverrideLevel: case BodyOrShape: break;
    }
    return Dest::Body;
}

}  // namespace

const DestinationRow* findDestination(Cw word) {
    for (const DestinationRow& row : kDestinations)
        if (row.word == word) return &row;
    return nullptr;
}

bool destinationRead(const DestinationRow& row, const GroupState& state, const ReadSettings& settings) {
    switch (row.parent) {
    case Any: break;
    case ListOrOverrideLevel:
        if (state.dest != Dest::List && state.dest != Dest::ListOverrideLevel) return false;
        break;
    case BodyOrShape:
        if (state.dest != Dest::Body && state.dest != Dest::Shape) return false;
        break;
    default:
        if (state.dest != parentDest(row.parent)) return false;
    }
    if (row.parent == Field && state.field < 0) return false;
    const bool lists = settings.paraStyleMode == StyleReadMode::AddIfNeeded;
    switch (row.reading) {
    case Always: return true;
    case Lists: return lists;
    case ListsAsText: return !lists;
    case Notes: return !settings.ignoreNotes;
    }
    return true;
}

}  // namespace jov::richtext::rtf
