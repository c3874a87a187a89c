// The control words the reader understands, each classified once by its parameter (a flag takes
// none, a toggle is on unless it is 0, a value has a default when none is written, a symbol is a
// character, a destination a group with text of its own kind) and by how the reader handles it.
// Words missing here are ignored; a group starting with an unknown \* word is skipped.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace jov::richtext::rtf {

enum class CwKind : uint8_t { Flag, Toggle, Value, Symbol, Destination };

// How the reader handles a word: a symbol or a destination as its kind says (the same values); a
// flag, toggle or value by its row of the format table (a word that sets one field of a format), by
// the unit that keeps the state it changes (a table row's definition, the lists, a picture), or by
// code of its own.
enum class CwClass : uint8_t {
    Symbol = uint8_t(CwKind::Symbol),
    Destination = uint8_t(CwKind::Destination),
    Special,
    Format,
    Table,
    List,
    Picture,
};

enum class Cw : uint16_t {
    kUnknown,
    kAftncn, kAftnsep, kAftnsepc, kAnnotation, kAnsi, kAnsicpg,
    kAtnauthor, kAtndate, kAtnicn, kAtnid, kAtnref, kAtrfend,
    kAtrfstart, kAuthor, kB, kBackground, kBkmkend, kBkmkstart,
    kBlue, kBox, kBrdrb, kBrdrcf, kBrdrdash, kBrdrdb,
    kBrdrdot, kBrdrhair, kBrdrl, kBrdrnone, kBrdrr, kBrdrs,
    kBrdrsh, kBrdrt, kBrdrth, kBrdrtriple, kBrdrw, kBrsp,
    kBullet, kCb, kCbpat, kCell, kCellx, kCf,
    kCharscalex, kChcbpat, kChftn, kClbrdrb, kClbrdrl, kClbrdrr,
    kClbrdrt, kClcbpat, kClmgf, kClmrg,
    kClpadb, kClpadfb, kClpadfl, kClpadfr, kClpadft, kClpadl, kClpadr, kClpadt,
    kClvmgf, kClvmrg,
    kColorschememapping, kColortbl, kComment, kCompany, kCpg, kCs, kDatafield,
    kDatastore, kDeff, kDibitmap, kDn, kDo, kDoccomm,
    kDocvar, kDs, kEmdash, kEmfblip, kEmspace, kEndash, kEnspace,
    kExpnd, kExpndtw, kF, kFalt, kFcharset, kFi,
    kField, kFiletbl, kFldinst, kFldrslt, kFontemb, kFontfile,
    kFonttbl, kFooter, kFooterf, kFooterl, kFooterr, kFootnote,
    kFormfield, kFs, kFtnalt, kFtncn, kFtnsep, kFtnsepc,
    kGenerator, kGreen, kHeader, kHeaderf, kHeaderl, kHeaderr,
    kHighlight, kI, kIlvl, kInfo, kIntbl, kItap,
    kJpegblip, kKeep, kKeepn, kKeywords, kLatentstyles, kLdblquote,
    kLeveljc, kLeveljcn, kLevelnfc, kLevelnfcn, kLevelnumbers, kLevelstartat,
    kLeveltext, kLfolevel, kLi, kLin, kLine, kList, kListid,
    kListlevel, kListname, kListoverride, kListoverridetable, kListpicture, kListtable,
    kListtext, kLquote, kLs, kLtrmark, kMac, kMacpict,
    kMmathPr, kNestcell, kNestrow, kNesttableprops, kNonesttables, kNonshppict, kNosupersub,
    kObjdata, kObject, kOperator, kPage, kPagebb, kPanose,
    kPar, kPard, kPc, kPca, kPgdsctbl, kPgptbl,
    kPich, kPichgoal, kPicscalex, kPicscaley, kPict, kPicw,
    kPicwgoal, kPlain, kPmmetafile, kPn, kPncard, kPndec,
    kPnf, kPnfs, kPngblip, kPnindent, kPnlcltr, kPnlcrm,
    kPnlvl, kPnlvlblt, kPnlvlbody, kPnlvlcont, kPnord, kPnordt,
    kPnseclvl, kPnstart, kPntext, kPntxta, kPntxtb, kPnucltr,
    kPnucrm, kPrivate, kQc, kQd, kQj, kQl,
    kQmspace, kQr, kRdblquote, kRed, kResult, kRevtbl,
    kRi, kRin, kRow, kRquote, kRsidtbl, kRtf,
    kRtlmark, kS, kSa, kSb, kSbasedon, kSect, kSectd,
    kShp, kShpinst, kShppict, kShprslt, kShptxt, kSl, kSlmult, kSn, kSp,
    kStrike, kStriked, kStylesheet, kSub, kSubject, kSuper, kSv,
    kTab, kTb, kTc, kTemplate, kThemedata, kTitle,
    kTldot, kTleq, kTlhyph, kTlmdot, kTlth, kTlul,
    kTqc, kTqdec, kTqr, kTrbrdrb, kTrbrdrh, kTrbrdrl,
    kTrbrdrr, kTrbrdrt, kTrbrdrv, kTrgaph, kTrleft, kTrowd,
    kTrpaddb, kTrpaddfb, kTrpaddfl, kTrpaddfr, kTrpaddft, kTrpaddl, kTrpaddr, kTrpaddt,
    kTrrh, kTx, kTxe, kU, kUc, kUd,
    kUl, kUld, kUldash, kUldashd, kUldashdd, kUldb,
    kUlhwave, kUlldash, kUlnone, kUlth, kUlthd, kUlthdash,
    kUlw, kUlwave, kUp, kUpr, kUserprops, kV,
    kWbitmap, kWbmbitspixel, kWbmplanes, kWbmwidthbytes, kWgrffmtfilter, kWmetafile,
    kXe, kXform, kXmlnstbl, kZwbo, kZwj, kZwnbo,
    kZwnj,
};

struct ControlWord {
    std::string_view name;
    CwKind kind;
    Cw id;
    int32_t defaultParam;  // Value: the parameter when none is written; Symbol: the character
    CwClass handling = CwClass::Special;
};

// The entry for `name`, or nothing for a word the reader does not know.
std::optional<ControlWord> findControlWord(std::string_view name);

// The whole table, in name order.
std::vector<ControlWord> allControlWords();

}  // namespace jov::richtext::rtf
