#include "richtext/rtf/rtf_fields.h"

#include <algorithm>

#include "richtext/rtf/rtf_list_numbering.h"
#include "richtext/rtf/rtf_vocabulary.h"

namespace jov::richtext::rtf {

void FieldReader::beginField(GroupState& state, const GroupState& parent) {
    // A group's second \field starts over in the group's own record: the first is out of reach.
    if (state.field >= 0 && parent.field != state.field) {
        fields_.back() = {};
    } else {
        fields_.emplace_back();
    }
    state.field = int(fields_.size() - 1);
}

bool FieldReader::beginResult(GroupState& state) {
    // A long instruction (a hyperlink's target may be most of a document) is handed over, not
    // copied; a short one stays for a result that turns out empty (insertComputedResult).
    std::u16string& instruction = fields_[size_t(state.field)].instruction;
    FieldInstruction field = parseFieldInstruction(instruction.size() > 4096 ? std::move(instruction) : instruction);
    if (field.kind == FieldInstruction::Kind::Hyperlink) {
        state.setLink(builder_.addLink(std::move(field.target)));
    } else if (field.kind == FieldInstruction::Kind::Symbol) {
        insertSymbol(field, state.chr());
        return false;  // the result repeats the character
    } else if (field.kind == FieldInstruction::Kind::Sequence && !settings_.ignoreSequences) {
        insertSequence(field, state.chr());
        return false;  // the stored result is the number of an earlier count
    }
    return true;
}

void FieldReader::endInstructionGroup(const GroupState& state, const GroupState& parent, std::u16string& text,
                                      bool withText) {
    if (state.field < 0) return;
    FieldRecord& record = fields_[size_t(state.field)];
    if (!record.formatSet && withText) {
        record.instructionFormat = state.chr();  // of the first group to end with text
        record.formatSet = true;
    }
    if (parent.dest != Dest::FieldInst) record.instruction = std::move(text);
}

void FieldReader::insertSymbol(const FieldInstruction& field, const CharFormat& chr) {
    TextStyle wanted = styles_.wantedTextStyle(chr);
    if (!field.fontName.empty()) {
        wanted.fontName = field.fontName;
        auto is = [&](std::u16string_view name) {
            return field.fontName.size() == name.size() &&
                   std::equal(name.begin(), name.end(), field.fontName.begin(), [](char16_t a, char16_t b) {
                       return (a | 0x20) == (b | 0x20);
                   });
        };
        if (is(u"Symbol") || is(u"Wingdings")) wanted.charset = kSymbolCharset;
    }
    char16_t c = field.character;
    builder_.appendRun(std::u16string_view(&c, 1), std::move(wanted));
}

void FieldReader::insertSequence(const FieldInstruction& field, const CharFormat& chr) {
    std::u16string name = field.sequence;
    for (char16_t& c : name)
        if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
    auto counter = std::find_if(sequences_.begin(), sequences_.end(), [&](const auto& s) { return s.first == name; });
    if (counter == sequences_.end()) {
        if (sequences_.size() >= 1024) return;  // bounds the work on junk
        counter = sequences_.insert(sequences_.end(), {std::move(name), 0});
    }
    int& value = counter->second;
    switch (field.step) {
    case FieldInstruction::Step::Next: value = std::min(value + 1, 1 << 30); break;
    case FieldInstruction::Step::Current: break;
    case FieldInstruction::Step::Reset: value = field.resetTo; break;
    }
    if (field.hidden) return;
    const std::u16string text = formatCounter(field.numbering, value);
    builder_.appendRun(text, styles_.wantedTextStyle(chr));
}

// A field without a result: what a word processor shows for it on a view of one page, in the
// format of the instruction's text.
void FieldReader::insertComputedResult(const FieldRecord& record, const CharFormat& groupFormat) {
    const FieldInstruction field = parseFieldInstruction(record.instruction);
    CharFormat chr = record.formatSet ? record.instructionFormat : groupFormat;
    std::u16string text;
    if (field.kind == FieldInstruction::Kind::PageNumber) {
        text = formatCounter(field.numbering, 1);
    } else if (field.kind == FieldInstruction::Kind::Equation) {
        text = field.text;
        if (field.raisePoints)
            chr.vShift = raisePercent(int64_t(field.raisePoints) * 2, chr.sizeDouble);  // points
    }
    if (text.empty() || (chr.hidden && settings_.skipHiddenText)) return;
    builder_.appendRun(text, styles_.wantedTextStyle(chr));
}

}  // namespace jov::richtext::rtf
