// How the RTF reader maps a document onto a style sheet: whether it reuses or appends styles,
// which parts of the document it reads, and the special treatments of links, line breaks and
// character sets. The view's layout sets these; the defaults are the reader's own.
#pragma once

namespace jov::richtext {

enum class StyleReadMode : unsigned char {
    UseSpecified,  // every run takes the fixed style number given (textStyleNo / paraStyleNo)
    UseClosest,    // an equal existing style, else the fixed style number
    AddIfNeeded,   // an equal existing style, else a new style appended to the sheet
};

struct ReadSettings {
    StyleReadMode textStyleMode = StyleReadMode::UseClosest;
    StyleReadMode paraStyleMode = StyleReadMode::UseClosest;
    int textStyleNo = 0;  // the style of the first two modes' fallback
    int paraStyleNo = 0;
    bool useHypertextStyles = false;      // link styles may be taken by equal text outside links
    bool lineBreaksAsParagraphs = false;  // \line starts a new paragraph
    bool useCharsetForUnicode = false;    // styles carry the default character set
    bool ignorePictures = false;
    bool ignoreTables = false;  // cells' text is read as paragraphs of the body
    bool ignoreNotes = false;
    bool ignoreSequences = false;
    bool ignoreBookmarks = false;
    bool skipHiddenText = true;
};

}  // namespace jov::richtext
