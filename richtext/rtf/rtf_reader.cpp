// The dispatcher of the RTF reader: takes tokens from the tokenizer and keeps an explicit stack of
// group states (never recursion). A control word goes where its class in the table says: to its row
// of the format or the destination table, into the text as a character, to the unit that keeps the
// state it changes (a table row's definition, the lists, a picture), or to the code here for the
// special words. Destinations open and close here, handing lists and fields to their units. Text
// collects into a pending run that the document builder places whenever the formatting may change.
#include "richtext/rtf/rtf_reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "richtext/encoding/canonical_composition.h"
#include "richtext/rtf/rtf_control_words.h"
#include "richtext/rtf/rtf_destinations.h"
#include "richtext/rtf/rtf_document_builder.h"
#include "richtext/rtf/rtf_fields.h"
#include "richtext/rtf/rtf_format_words.h"
#include "richtext/rtf/rtf_group_state.h"
#include "richtext/rtf/rtf_lists.h"
#include "richtext/rtf/rtf_pictures.h"
#include "richtext/rtf/rtf_styles.h"
#include "richtext/rtf/rtf_tables.h"
#include "richtext/rtf/rtf_tokenizer.h"
#include "richtext/rtf/rtf_vocabulary.h"

namespace jov::richtext {

namespace {

using namespace rtf;

// Turns the token stream into calls on the document builder and its helper units, with the top of
// stack_ as the state in force. Text moves in two steps: raw bytes gather in pendingBytes_, then
// flushBytes() decodes them into run_ for the body or destText_ for any other destination, using
// whatever group state is on top at that moment. So bytes must be flushed before the format or
// destination changes, which endRun() and the brace handlers see to. A group closing hands its
// collected text to the unit that owns the destination. A skipped group is followed by counting
// braces alone, and each way out of read() calls finish().
class RtfReader {
public:
    RtfReader(Document& document, StyleSheet& sheet, const ReadSettings& settings, const CodePageConverter& converter)
        : sheet_(sheet), settings_(settings), converter_(converter), styles_(sheet, settings, converter),
          builder_(document, settings, styles_, lists_, tables_, stack_), fields_(builder_, styles_, settings),
          mainDoc_(&document) {
        // The bottom entry belongs to no group: the first brace copies its defaults, and a stack
        // back at size 1 means the outermost group has closed.
        stack_.emplace_back();
        stack_.reserve(64);
    }

    ReadResult read(std::string_view input);
    void readPlainText(std::string_view input);

private:
    GroupState& top() { return stack_.back(); }

    // Tokens.
    void onGroupOpen();
    // False once only the bottom entry is left.
    bool onGroupClose();  // false: the document's end
    void onText(std::string_view bytes);
    void onHexByte(uint8_t byte);
    void onControlSymbol(char symbol);
    void onControlWord(const Token& token);
    void onSpecialWord(GroupState& state, Cw word, int param, int32_t written);
    void endGroup();  // the destination of the top group is complete

    // Text.
    void appendChar(char16_t c);
    void appendUnicode(int32_t code);
    void flushBytes();
    void placeRun();
    void endRun() {  // before a word that may change the format or the destination
        if (top().dest == Dest::Body) placeRun();
        else flushBytes();
    }
    void finish();

    // Destinations.
    void beginDestination(Dest dest);
    void onDestination(Cw word);
    // For a group whose state is already on the stack, hence skipOwnsState_: its closing brace
    // pops that state but does not run endGroup(), so no unit is told of its end.
    void skipGroup() { skipDepth_ = 1; skipOwnsState_ = true; }
    void commitFont();
    PictureBuild& picture() { return pictures_[size_t(top().picture)]; }

    StyleSheet& sheet_;
    // Held by reference, as are the sheet and the converter: the caller's objects must outlive the
    // reader.
    const ReadSettings& settings_;
    const CodePageConverter& converter_;
    StyleMapper styles_;
    ListTable lists_;
    RowDefinitions tables_;
    // builder_ is constructed with references to styles_, lists_, tables_ and this stack, and
    // fields_ with builder_ and styles_. Members are initialised in the order of declaration, so
    // keep those two after what they are given.
    std::vector<GroupState> stack_;
    DocumentBuilder builder_;
    FieldReader fields_;
    Document* mainDoc_;

    // Open groups inside the skipped part, counting the skipped group itself; 0 while reading.
    // Skipping \*\foo in {\*\foo{x}} goes 1, 2, 1, 0, and the last brace ends it.
    int skipDepth_ = 0;
    size_t shapeDepth_ = 0;  // the stack's size in the outermost shape's group; 0 outside shapes
    // Whether the skipped group pushed a state that its closing brace must pop; false just for a
    // group refused for its depth.
    bool skipOwnsState_ = true;
    // A \* has been read and the next control word decides whether its group is skipped.
    bool starPending_ = false;
    int ucSkip_ = 0;

    // Kept undecoded so that a multi-byte character whose bytes come in separate \'hh escapes
    // reaches the converter whole.
    std::string pendingBytes_;
    std::u16string run_;
    // One buffer for the text of nested destinations: each starts at its group's destTextStart,
    // behind the text of the destination around it.
    std::u16string destText_;

    // Pictures being read, the innermost last; a group state holds an index rather than a pointer,
    // since the vector may move its elements.
    std::vector<PictureBuild> pictures_;
};

// ---- Text -------------------------------------------------------------------------------------

void RtfReader::flushBytes() {
    if (pendingBytes_.empty()) return;
    // The code page depends on the character format now on top. Flushing after a \f has been
    // applied would decode the earlier bytes with the wrong font's character set.
    if (top().dest == Dest::Body)
        decodeWithFallback(converter_, styles_.codePageFor(top().chr()), pendingBytes_, run_);
    else
        decodeWithFallback(converter_, sheet_.defCodePage, pendingBytes_, destText_);
    pendingBytes_.clear();
}

void RtfReader::appendChar(char16_t c) {
    // Bytes read earlier must be decoded first, or this character would overtake them.
    flushBytes();
    if (top().dest == Dest::Body) {
        if (!(top().chr().hidden && settings_.skipHiddenText)) run_.push_back(c);
    } else {
        destText_.push_back(c);
    }
}

void RtfReader::appendUnicode(int32_t code) {
    if (code < 0) code += 65536;
    if (code < 0) code = u'?';
    if (code > 0xFFFF) {
        if (code > 0x10FFFF) {
            appendChar(u'?');
            return;
        }
        // For 0x1F600 this leaves 0xF600: the upper bits 0x3D give 0xD83D and the lower ten,
        // 0x200, give 0xDE00.
        code -= 0x10000;
        appendChar(char16_t(0xD800 + (code >> 10)));
        appendChar(char16_t(0xDC00 + (code & 0x3FF)));
        return;
    }
    appendChar(char16_t(code));
}

// Destinations whose plain text is collected; in the others it is dropped unless onText() has a
// case for them.
bool isTextDestination(Dest dest) {
    switch (dest) {
    case Dest::Body: case Dest::FontTable: case Dest::FieldInst: case Dest::LevelText:
    case Dest::LegacyBefore: case Dest::LegacyAfter: case Dest::Bookmark:
        return true;
    default:
        return false;
    }
}

void RtfReader::onText(std::string_view bytes) {
    if (ucSkip_ > 0) {
        size_t skipped = std::min(bytes.size(), size_t(ucSkip_));
        ucSkip_ -= int(skipped);
        bytes.remove_prefix(skipped);
        if (bytes.empty()) return;
    }
    GroupState& state = top();
    switch (state.dest) {
    case Dest::Body:
        if (state.chr().hidden && settings_.skipHiddenText) return;
        pendingBytes_.append(bytes);
        return;
    case Dest::FontTable:
        // A semicolon ends a font's name, and one token may hold several. What follows the last
        // semicolon waits for the next token, because a name may be split by escapes.
        for (size_t semicolon; (semicolon = bytes.find(';')) != std::string_view::npos;) {
            pendingBytes_.append(bytes.substr(0, semicolon));
            commitFont();
            bytes.remove_prefix(semicolon + 1);
        }
        pendingBytes_.append(bytes);
        return;
    case Dest::ColorTable:
        // The colour words only set components; the semicolon makes the entry. A semicolon with no
        // components before it is committed too, which keeps the later entries at the indexes the
        // document uses.
        for (char c : bytes)
            if (c == ';') styles_.commitColor();
        return;
    case Dest::Picture:
        picture().addHex(bytes);
        return;
    default:
        if (isTextDestination(state.dest)) pendingBytes_.append(bytes);
        return;
    }
}

void RtfReader::onHexByte(uint8_t byte) {
    if (ucSkip_ > 0) {
        --ucSkip_;
        return;
    }
    char c = char(byte);
    // Here an escape is neither a separator nor a digit: passed on, \'3b would commit a colour and
    // \'41 would count as the hexadecimal digit A of a picture.
    if (top().dest == Dest::ColorTable || top().dest == Dest::Picture) return;
    onText(std::string_view(&c, 1));
}

void RtfReader::placeRun() {
    flushBytes();
    if (run_.empty()) return;
    fields_.markShown(top());
    builder_.placeRun(run_);
}

void RtfReader::finish() {
    // The last run is kept even when reading stopped on a fault.
    if (top().dest == Dest::Body) placeRun();
    builder_.finish();
}

// ---- Destinations -----------------------------------------------------------------------------

void RtfReader::beginDestination(Dest dest) {
    GroupState& state = top();
    state.dest = dest;
    // The surrounding destination's bytes must already be in destText_ (onControlWord() calls
    // endRun() first), or they would be decoded behind this mark and taken for this destination's
    // text. Groups nested in the destination copy the mark and so add to the same text.
    state.destTextStart = destText_.size();
}

void RtfReader::commitFont() {
    // The end of the name may still be undecoded bytes.
    flushBytes();
    GroupState& state = top();
    std::u16string name;
    if (styles_.fontPending()) {
        name = destText_.substr(std::min(state.destTextStart, destText_.size()));
        while (!name.empty() && name.back() == u' ') name.pop_back();
        while (!name.empty() && name.front() == u' ') name.erase(0, 1);
    }
    styles_.commitFont(std::move(name));
    // Drops the name, so the next font in the same group starts empty; text that came with no font
    // begun is dropped as well.
    destText_.resize(std::min(state.destTextStart, destText_.size()));
}

// ---- Dispatch ---------------------------------------------------------------------------------

void RtfReader::onGroupOpen() {
    ucSkip_ = 0;
    placeRun();
    starPending_ = false;
    if (skipDepth_ > 0) {
        ++skipDepth_;
        return;
    }
    // The bottom entry is no group, so kMaxGroupDepth groups fit. A deeper one is skipped whole
    // without a state of its own.
    if (stack_.size() > size_t(kMaxGroupDepth)) {
        skipDepth_ = 1;
        skipOwnsState_ = false;
        return;
    }
    // The new group inherits everything, the destination included, and its changes vanish when the
    // copy is popped. The push may move the stack, so no GroupState reference may be held across
    // it.
    stack_.push_back(stack_.back());
}

bool RtfReader::onGroupClose() {
    ucSkip_ = 0;
    starPending_ = false;
    if (skipDepth_ > 0) {
        if (--skipDepth_ > 0) return true;
        // Nothing was pushed for this group; popping here would remove the state of the group
        // around it.
        if (!skipOwnsState_) {
            skipOwnsState_ = true;
            return true;
        }
    } else {
        // Must come before the pop: the text belongs to the format, and for a note the story, of
        // the closing group.
        if (top().dest == Dest::Body) placeRun();
        else flushBytes();
        endGroup();
    }
    stack_.pop_back();
    if (!stack_.empty()) {
        // Fields' records and hyperlinks' targets live as long as their groups.
        fields_.dropClosed(top());
        builder_.dropClosedLinks();
    }
    return stack_.size() > 1;
}

void RtfReader::endGroup() {
    GroupState& state = top();
    // There is always a parent: input is read as RTF only if it starts with a brace, and reading
    // stops when the stack is back to its bottom entry.
    GroupState& parent = stack_[stack_.size() - 2];
    std::u16string text;
    // Only the outermost group of a destination takes the text. In {\*\fldinst HYPER{\b LINK}} the
    // inner group has the same destination as its parent, so its "LINK" stays in destText_ for the
    // outer one.
    if (state.destTextStart < destText_.size() && state.dest != parent.dest) {
        if (state.destTextStart == 0 && destText_.size() > 4096) {
            text.swap(destText_);  // all of it: a long field instruction is not copied
        } else {
            text = destText_.substr(state.destTextStart);
            destText_.resize(state.destTextStart);
        }
    }
    switch (state.dest) {
    case Dest::FontTable:
        // Ends a font in a group of its own whose name has no closing semicolon.
        if (styles_.fontPending() && parent.dest == Dest::FontTable) commitFont();
        break;
    case Dest::FieldInst:
        // The last argument says whether the instruction has text so far; for a nested group that
        // text is still in destText_, not in `text`.
        fields_.endInstructionGroup(state, parent, text, !text.empty() || destText_.size() > state.destTextStart);
        break;
    case Dest::Picture:
        // Groups inside \pict carry the same index, so the picture is finished once, when the
        // \pict group itself closes. It leaves pictures_ even if pictures are ignored.
        if (parent.dest != Dest::Picture && state.picture >= 0) {
            if (!settings_.ignorePictures) {
                fields_.markShown(state);
                builder_.addPicture(finishPicture(picture(), sheet_.invalidPicture));
            }
            pictures_.pop_back();
        }
        break;
    case Dest::ListLevel: case Dest::LevelText: case Dest::ListOverride: case Dest::LegacyBefore:
    case Dest::LegacyAfter: case Dest::LegacyList:
        lists_.endDestination(state, parent, text, styles_, settings_.useCharsetForUnicode);
        break;
    case Dest::StyleSheet:
        if (parent.dest == Dest::StyleSheet) styles_.endDocStyle(stack_.size(), state.para(), state.chr());
        break;
    case Dest::Bookmark:
        // While a checkpoint is waiting to be placed, a further bookmark is dropped rather than
        // replacing it.
        if (parent.dest != Dest::Bookmark && !settings_.ignoreBookmarks && !builder_.hasPendingCheckpoint())
            builder_.setPendingCheckpoint(std::move(text));
        break;
    default: break;
    }
    if (state.dest == Dest::Body) fields_.endBodyGroup(state, parent);
    if (stack_.size() == shapeDepth_) {  // what follows a shape starts a paragraph
        builder_.endParagraphWithText();
        shapeDepth_ = 0;
    }
    // The group that opened a note is the one whose story differs from its parent's; the note's
    // last run was placed before endGroup() was called.
    if (state.story != parent.story) builder_.endStory(state.story);
}

void RtfReader::onControlSymbol(char symbol) {
    if (ucSkip_ > 0) {
        --ucSkip_;
        return;
    }
    switch (symbol) {
    case '*': starPending_ = true; return;
    case '\\': case '{': case '}': {
        char c = symbol;
        // Sent through onText() as a plain byte, an escaped brace obeys the destination's rules
        // and does not break up the pending bytes.
        onText(std::string_view(&c, 1));
        return;
    }
    case '~': appendChar(u'\u00A0'); return;
    case '_': appendChar(u'\u2011'); return;
    case '-': appendChar(u'\u00AD'); return;
    case '\n':
        if (top().dest == Dest::Body) {
            placeRun();
            builder_.endParagraph();
        }
        return;
    case '\t': appendChar(u'\t'); return;
    default: return;  // \: \| and the rest carry nothing for a read-only view
    }
}

void RtfReader::onControlWord(const Token& token) {
    const std::optional<ControlWord> word = findControlWord(token.name);
    bool starred = starPending_;
    starPending_ = false;
    if (ucSkip_ > 0) {
        --ucSkip_;
        return;
    }
    if (!word) {
        // An unknown word is passed over and its group read on, but after \* the whole group is
        // skipped, as RTF asks of readers that do not know a destination.
        if (starred) skipGroup();
        return;
    }
    // (A character style's definition is a starred group: {\*\csN ...}.)
    if (starred && word->kind != CwKind::Destination && !(word->id == Cw::kCs && top().dest == Dest::StyleSheet)) {
        skipGroup();
        return;
    }
    GroupState& state = top();
    const int param = token.hasParam ? token.param : word->defaultParam;
    switch (word->handling) {
    case CwClass::Symbol:  // only adds a character: the pending run goes on
        appendChar(char16_t(word->defaultParam));
        return;
    case CwClass::Format: {
        endRun();
        // \b and \b1 switch on and \b0 off; a word that is no toggle is on whatever its number.
        const bool on = word->kind != CwKind::Toggle || !token.hasParam || token.param != 0;
        // Used unchecked: each word classed as Format in the word table needs a row in the format
        // table.
        const FormatRow& row = *findFormatRow(word->id);
        applyFormatRow(row, state, param, on);
        if (row.field == FormatField::ParaBorderSides) tables_.aimBordersAtParagraph();
        return;
    }
    case CwClass::Destination:
        endRun();
        onDestination(word->id);
        return;
    case CwClass::Table:
        endRun();
        tables_.applyWord(word->id, param, state);
        return;
    case CwClass::List:
        endRun();
        lists_.applyWord(word->id, param, state);
        return;
    case CwClass::Picture:
        endRun();
        // Size and kind words outside a \pict group have no picture to change, and picture() has
        // no valid index there.
        if (state.dest == Dest::Picture) picture().applyWord(word->id, param);
        return;
    case CwClass::Special:
        onSpecialWord(state, word->id, param, token.param);
        return;
    }
}

// The words of the reader's own code.
void RtfReader::onSpecialWord(GroupState& state, Cw word, int param, int32_t written) {
    switch (word) {  // words that add characters keep the pending run
    case Cw::kU:
        appendUnicode(written);
        ucSkip_ = state.uc;
        return;
    case Cw::kTab: appendChar(u'\t'); return;
    case Cw::kUc: state.uc = std::clamp(param, 0, 16); return;
    default: break;
    }
    endRun();
    const bool body = state.dest == Dest::Body;
    switch (word) {
    // Character formatting.
    case Cw::kPlain: state.resetChar(); break;
    // The shift is a share of the font size in force when the word comes, not of a size set later.
    case Cw::kUp: case Cw::kDn: {
        const int shift = raisePercent(std::clamp(param, 0, 10000), state.chr().sizeDouble);
        state.changeChar().vShift = word == Cw::kUp ? shift : -shift;
        break;
    }
    case Cw::kF:
        // In the font table \f starts an entry, first closing one left without a semicolon;
        // elsewhere it selects a font.
        if (state.dest == Dest::FontTable) {
            if (styles_.fontPending()) commitFont();
            styles_.beginFont(std::max(0, param));
        } else {
            state.changeChar().font = std::max(0, param);
        }
        break;

    // Document, fonts and colours.
    case Cw::kAnsicpg: styles_.setAnsiCodePage(param); break;
    case Cw::kMac: styles_.setPlatformCodePage(10000); break;
    case Cw::kPc: styles_.setPlatformCodePage(437); break;
    case Cw::kPca: styles_.setPlatformCodePage(850); break;
    case Cw::kDeff: styles_.setDefaultFont(std::max(0, param)); break;
    case Cw::kFcharset: if (state.dest == Dest::FontTable) styles_.setFontCharset(std::clamp(param, 0, 255)); break;
    case Cw::kCpg: if (state.dest == Dest::FontTable) styles_.setFontCodePage(std::max(0, param)); break;
    case Cw::kRed: styles_.setRed(param); break;
    case Cw::kGreen: styles_.setGreen(param); break;
    case Cw::kBlue: styles_.setBlue(param); break;

    // The document's styles.
    case Cw::kS: case Cw::kCs: case Cw::kDs: {
        using Kind = StyleMapper::DocStyleKind;
        const Kind kind = word == Cw::kS ? Kind::Paragraph : word == Cw::kCs ? Kind::Character : Kind::Other;
        if (state.dest == Dest::StyleSheet) styles_.nameDocStyle(kind, param);
        else if (body && kind != Kind::Other) styles_.applyDocStyle(kind, param, state);
        break;
    }
    case Cw::kSbasedon:
        if (state.dest == Dest::StyleSheet) styles_.setDocStyleBase(param);
        break;

    // Paragraphs.
    case Cw::kPard: state.resetPara(); break;
    case Cw::kPar: case Cw::kSect:
        if (body) builder_.endParagraph();
        break;
    case Cw::kLine:
        if (!body) break;
        if (settings_.lineBreaksAsParagraphs) builder_.endParagraph();
        else appendChar(u'\u2028');
        break;
    case Cw::kPage:
        if (body) builder_.pageBreak();
        break;
    case Cw::kSlmult: state.changePara().lineMultiple = param != 0; break;
    case Cw::kTx: case Cw::kTb: addTabStop(state.changePara(), param); break;

    // Tables.
    case Cw::kIntbl: state.changePara().tableDepth = std::max(state.para().tableDepth, 1); break;
    case Cw::kItap: state.changePara().tableDepth = std::clamp(param, 0, kMaxTableDepth); break;
    case Cw::kTrowd:  // a top-level row's cells follow, \intbl or not; the definition is the tables'
        if (body && !state.inNestTableProps) builder_.defineRow();
        tables_.applyWord(word, param, state);
        break;
    // The lower bounds make the end words work without \intbl or \itap before them: \cell at depth
    // 0 ends a cell of the top-level table, and \nestcell is at least at depth 2.
    case Cw::kCell: if (body) builder_.endCell(std::max(1, state.para().tableDepth)); break;
    case Cw::kNestcell: if (body) builder_.endCell(std::max(2, state.para().tableDepth)); break;
    case Cw::kRow: if (body) builder_.endRow(1); break;
    case Cw::kNestrow: if (body) builder_.endRow(std::max(2, state.para().tableDepth)); break;

    // Notes.
    case Cw::kChftn:
        // The note's own number is written as text just inside the note; the same word in the main
        // story adds nothing.
        if (body && state.story != 0) {
            std::string number = std::to_string(builder_.noteCount());
            for (char c : number) appendChar(char16_t(c));
        }
        break;
    case Cw::kFtnalt:
        builder_.markNoteAsEndnote();
        break;

    default:
        break;
    }
}

// A group opening with a destination word: read as the table says, or skipped; then what opening
// the destination does.
void RtfReader::onDestination(Cw word) {
    GroupState& state = top();
    const DestinationRow* row = findDestination(word);
    if (!row || !destinationRead(*row, state, settings_)) {
        // A destination that is not read but not marked Skip goes on as ordinary content of the
        // destination around it.
        if (!row || row->otherwise == DestOtherwise::Skip) skipGroup();
        return;
    }
    if (row->dest != Dest::Body) beginDestination(row->dest);
    switch (word) {
    case Cw::kColortbl: styles_.clearColors(); break;
    case Cw::kStylesheet:
        state.resetPara();  // each definition sets its formats from nothing
        state.resetChar();
        styles_.beginDocStyles(stack_.size());
        break;
    case Cw::kPict:
        // Comes after endRun() and beginDestination(); from here the digits and words of this
        // group and those nested in it go to the new entry.
        pictures_.emplace_back();
        state.picture = int(pictures_.size() - 1);
        break;
    case Cw::kField: fields_.beginField(state, stack_[stack_.size() - 2]); break;
    case Cw::kFldrslt:
        if (!fields_.beginResult(state)) skipGroup();
        break;
    case Cw::kFootnote:
        // A negative story means that the builder made no note. Otherwise the note starts with
        // fresh paragraph formatting and outside any hyperlink around its reference, while the
        // character format is inherited.
        if (const int story = builder_.beginNote(); story >= 0) {
            state.story = story;
            state.resetPara();
            state.setLink(-1);
        } else {
            skipGroup();
        }
        break;
    case Cw::kList: case Cw::kLfolevel: case Cw::kListlevel: case Cw::kListoverride: case Cw::kPn:
        if (!lists_.beginDestination(word, state, stack_[stack_.size() - 2])) skipGroup();
        break;
    case Cw::kNesttableprops: state.inNestTableProps = true; break;
    case Cw::kShp:
        // Only the outermost shape is remembered, so shapes nested in it do not break paragraphs
        // when they open or close.
        if (shapeDepth_ == 0) {
            builder_.endParagraphWithText();
            shapeDepth_ = stack_.size();
        }
        break;
    case Cw::kShptxt:
        // The text of a shape is body text even though the groups around it may have another
        // destination.
        state.dest = Dest::Body;
        builder_.endParagraphWithText();  // after the shape's picture
        break;
    default: break;
    }
}

ReadResult RtfReader::read(std::string_view input) {
    // The builder, lists and styles get the input's size before the first token, since what they
    // accept is limited by it.
    builder_.begin(input.size());
    lists_.allowFor(input.size());
    styles_.allowFontsFor(input.size());
    styles_.allowDocStylesFor(input.size());
    RtfTokenizer tokenizer(input);
    ReadResult result;
    for (;;) {
        Token token = tokenizer.next();
        builder_.setInputRead(tokenizer.offset());
        switch (token.kind) {
        case TokenKind::End:
            finish();
            result.status = ReadStatus::UnexpectedEnd;
            result.offset = token.offset;
            return result;
        case TokenKind::BadHex:
            finish();
            result.status = ReadStatus::BadHex;
            result.offset = token.offset;
            return result;
        case TokenKind::GroupOpen:
            onGroupOpen();
            break;
        case TokenKind::GroupClose:
            if (stack_.size() <= 1 && skipDepth_ == 0) {
                finish();
                return {ReadStatus::UnbalancedClose, token.offset};
            }
            if (!onGroupClose()) {
                finish();
                // The document's end: only look for a closing brace nobody opened.
                int depth = 0;
                std::string_view rest = tokenizer.rest();
                for (size_t i = 0; i < rest.size(); ++i) {
                    char c = rest[i];
                    // An escaped brace does not count. After the document "{x}" is balanced, while
                    // a lone "}" takes the depth to -1 and is reported at its own offset; the
                    // document is already finished and keeps its text.
                    if (c == '\\') ++i;
                    else if (c == '{') ++depth;
                    else if (c == '}' && --depth < 0) return {ReadStatus::UnbalancedClose, tokenizer.offset() + i};
                }
                return result;
            }
            break;
        case TokenKind::Text:
            // Skipped groups are still tokenized, so that their braces are told from escaped ones,
            // but their contents stop here.
            if (skipDepth_ == 0) onText(token.text);
            break;
        case TokenKind::HexByte:
            if (skipDepth_ == 0) onHexByte(uint8_t(token.param));
            break;
        case TokenKind::Binary:
            if (skipDepth_ > 0) break;
            // A whole \bin block is one fallback character, whatever its length.
            if (ucSkip_ > 0) {
                --ucSkip_;
                break;
            }
            if (top().dest == Dest::Picture) {
                picture().addBinary(token.text);
            }
            break;
        case TokenKind::ControlSymbol:
            if (skipDepth_ == 0) onControlSymbol(token.symbol);
            break;
        case TokenKind::ControlWord:
            if (skipDepth_ == 0) onControlWord(token);
            break;
        }
    }
}

void RtfReader::readPlainText(std::string_view input) {
    std::string bytes;
    bytes.reserve(input.size());
    for (char c : input)
        if (c != '\r' && c != '\n') bytes.push_back(c);
    if (bytes.empty()) return;
    std::u16string text;
    decodeWithFallback(converter_, converter_.ansiCodePage(), bytes, text);
    composeCanonical(text);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow: a sheet with no text styles would give -1.
    int styleNo = std::clamp(settings_.textStyleNo, 0, std::max(0, sheet_.textCount() - 1));
    int paraNo = std::clamp(settings_.paraStyleNo, 0, std::max(0, sheet_.paraCount() - 1));
    mainDoc_->appendText(text, styleNo, paraNo, true);
}

// What comes before "{\rtf" and is no text of the document: a UTF-8 byte-order mark, which some
// editors write, and white space.
std::string_view withoutLeadIn(std::string_view input) {
    if (input.starts_with("\xEF\xBB\xBF")) input.remove_prefix(3);
    const size_t text = input.find_first_not_of(" \t\r\n");
    // Input of nothing but white space gives an empty view.
    return input.substr(text == std::string_view::npos ? input.size() : text);
}

bool startsAsRtf(std::string_view input) {
    input = withoutLeadIn(input);
    return input.starts_with("{\\rtf") || input.starts_with("{\\urtf");
}

}  // namespace

const char* readStatusName(ReadStatus status) {
    switch (status) {
    case ReadStatus::Ok: return "ok";
    case ReadStatus::UnbalancedClose: return "more closing than opening braces";
    case ReadStatus::UnexpectedEnd: return "the input ends inside an open group";
    case ReadStatus::BadHex: return "bad hexadecimal escape";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

ReadResult readRtf(std::string_view input, Document& document, StyleSheet& sheet, const ReadSettings& settings,
                   const CodePageConverter& converter) {
    RtfReader reader(document, sheet, settings, converter);
    // Anything that does not start as RTF is taken as plain text, and the default result is
    // returned for it.
    if (!startsAsRtf(input)) {
        reader.readPlainText(input);
        return {};
    }
    const std::string_view body = withoutLeadIn(input);
    ReadResult result = reader.read(body);
    // read() counts from the opening brace. With a byte-order mark and one line feed before it, 4
    // bytes were cut off, so offset 10 becomes 14.
    if (result.status != ReadStatus::Ok) result.offset += input.size() - body.size();  // offsets into the file
    return result;
}

}  // namespace jov::richtext
