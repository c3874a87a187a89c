#include "richtext/rtf/rtf_destinations.h"

namespace jov::richtext::rtf {

namespace {

using enum DestParent;
using enum DestReading;

constexpr DestinationRow kDestinations[] = {
    {Cw::kFonttbl, Dest::FontTable, Any, Always},
    {Cw::kColortbl, Dest::ColorTable, Any, Always},
    {Cw::kPict, Dest::Picture, Body, Always},
    {Cw::kField, Dest::Body, Body, Always, DestOtherwise::Ignore},
    {Cw::kFldinst, Dest::FieldInst, Field, Always},
    {Cw::kFldrslt, Dest::Body, Field, Always},
    {Cw::kFootnote, Dest::Body, Body, Notes},
    {Cw::kBkmkstart, Dest::Bookmark, Body, Always},
    {Cw::kListtable, Dest::ListTable, Any, Lists},
    {Cw::kList, Dest::List, ListTable, Always},
    {Cw::kListlevel, Dest::ListLevel, List, Always},
    {Cw::kLeveltext, Dest::LevelText, ListLevel, Always},
    {Cw::kListoverridetable, Dest::ListOverrideTable, Any, Lists},
    {Cw::kListoverride, Dest::ListOverride, ListOverrideTable, Always},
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
};

Dest parentDest(DestParent parent) {
    switch (parent) {
    case ListTable: return Dest::ListTable;
    case List: return Dest::List;
    case ListLevel: return Dest::ListLevel;
    case ListOverrideTable: return Dest::ListOverrideTable;
    case LegacyList: return Dest::LegacyList;
    case Any: case Body: case Field: break;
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
    if (row.parent != Any && state.dest != parentDest(row.parent)) return false;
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
