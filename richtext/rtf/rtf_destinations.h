// The destinations the reader reads, as a table: the word that opens the group, the destination its
// text then goes to, the destination the group must be in, and the reading setting it needs. A group
// that does not meet them is skipped with everything inside; a destination word missing here is
// skipped always.
#pragma once
#include <cstdint>

#include "richtext/rtf/rtf_control_words.h"
#include "richtext/rtf/rtf_read_settings.h"
#include "richtext/rtf/rtf_group_state.h"

namespace jov::richtext::rtf {

enum class DestParent : uint8_t {
    Any,        // wherever it stands
    Body,       // in document text
    Field,      // in document text, inside a \field
    ListTable, List, ListLevel, ListOverrideTable, ListOverride, LegacyList,
    ListOrOverrideLevel,  // a list, or a level of an override
    BodyOrShape,          // document text, or a shape's properties (its text and pictures)
};

enum class DestReading : uint8_t {
    Always,
    Lists,       // only when the reader makes list styles (AddIfNeeded paragraph styles)
    ListsAsText, // only when it does not: the marker text the writer stored
    Notes,       // unless notes are ignored
};

enum class DestOtherwise : uint8_t { Skip, Ignore };  // Ignore: the group reads as the text around it

struct DestinationRow {
    Cw word;
    Dest dest;  // Body: the text goes on as document text
    DestParent parent;
    DestReading reading;
    DestOtherwise otherwise = DestOtherwise::Skip;
};

// The row of `word`, or null: a destination the reader skips.
const DestinationRow* findDestination(Cw word);

// Whether a group opened by `row` in a group in `state` is read under `settings`.
bool destinationRead(const DestinationRow& row, const GroupState& state, const ReadSettings& settings);

}  // namespace jov::richtext::rtf
