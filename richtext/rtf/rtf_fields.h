// The fields of a document (\field{\*\fldinst ...}{\fldrslt ...}) as the reader meets them: a record
// per open field, with its instruction, and the counters of SEQ fields. A hyperlink's result reads
// as the link's text; a symbol's and a sequence's are made here in place of the stored result; a field
// whose result shows nothing gets what a word processor computes for it on a view of one page.
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "richtext/rtf/rtf_field_instruction.h"
#include "richtext/rtf/rtf_read_settings.h"
#include "richtext/rtf/rtf_document_builder.h"
#include "richtext/rtf/rtf_group_state.h"
#include "richtext/rtf/rtf_styles.h"

namespace jov::richtext::rtf {

class FieldReader {
public:
    FieldReader(DocumentBuilder& builder, StyleMapper& styles, const ReadSettings& settings)
        : builder_(builder), styles_(styles), settings_(settings) {}

    // {\field: `state`, the field's group inside `parent`, gets the field's record.
    void beginField(GroupState& state, const GroupState& parent);
    // {\fldrslt in `state`: what the instruction makes of the result. False: the stored result is
    // not to be read (a symbol's or a sequence's, inserted here).
    bool beginResult(GroupState& state);
    // A group of the instruction ends with `text` (moved from when kept); `withText`: it or a group
    // in it held text.
    void endInstructionGroup(const GroupState& state, const GroupState& parent, std::u16string& text, bool withText);
    // A group of document text ends: a field whose group it is and whose result showed nothing gets
    // the computed one.
    void endBodyGroup(const GroupState& state, const GroupState& parent) {
        if (state.field >= 0 && parent.field != state.field && !fields_[size_t(state.field)].shown)
            insertComputedResult(fields_[size_t(state.field)], state.chr());
    }
    // The fields open in `state` show something.
    void markShown(const GroupState& state) {  // innermost first
        for (int f = state.field; f >= 0 && size_t(f) < fields_.size() && !fields_[size_t(f)].shown; --f)
            fields_[size_t(f)].shown = true;
    }
    // A group closed, `state` is open again: the records of the fields closed go, so that a document
    // of many fields keeps no record of each (fields are numbered by the groups that use them).
    void dropClosed(const GroupState& state) {
        const size_t live = size_t(std::max(state.field, -1) + 1);
        if (live < fields_.size()) fields_.resize(live);
    }

private:
    struct FieldRecord {
        std::u16string instruction;
        CharFormat instructionFormat;  // of the instruction's text
        bool formatSet = false;
        bool shown = false;  // its result showed something
    };

    void insertSymbol(const FieldInstruction& field, const CharFormat& chr);
    void insertSequence(const FieldInstruction& field, const CharFormat& chr);
    void insertComputedResult(const FieldRecord& record, const CharFormat& chr);

    DocumentBuilder& builder_;
    StyleMapper& styles_;
    const ReadSettings& settings_;
    std::vector<FieldRecord> fields_;
    std::vector<std::pair<std::u16string, int>> sequences_;  // counters by upper-case name, in order met
};

}  // namespace jov::richtext::rtf
