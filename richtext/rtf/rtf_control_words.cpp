/*
 * Turns a list of RTF control words into compact lookup data at compile time and answers lookups
 * by name from it. The readable table is checked first for order, classes and ids; the name bytes,
 * the packed rows and the hash slots are then derived from it, so they agree on one index per
 * word. A lookup hashes the name, walks the slots to a packed row, compares the name bytes and
 * only then rebuilds a full entry by value. Nothing here changes at run time, so there is no
 * set-up call and no order of calls to keep.
 */
#include "richtext/rtf/rtf_control_words.h"

#include <array>
#include <cstring>
#include <limits>

namespace jov::richtext::rtf {

namespace {

using enum CwClass;

// Sorted by name (byte order), so that a duplicate stands out; checked at compile time below. A
// word's class is given where it is no Special one; a symbol's and a destination's is their kind.
// Only read at compile time: the program holds the packed form below.
constexpr ControlWord kControlWords[] = {
    {"aftncn", CwKind::Destination, Cw::kAftncn, 0},
    {"aftnsep", CwKind::Destination, Cw::kAftnsep, 0},
    {"aftnsepc", CwKind::Destination, Cw::kAftnsepc, 0},
    {"annotation", CwKind::Destination, Cw::kAnnotation, 0},
    {"ansi", CwKind::Flag, Cw::kAnsi, 0},
    {"ansicpg", CwKind::Value, Cw::kAnsicpg, 0},
    {"atnauthor", CwKind::Destination, Cw::kAtnauthor, 0},
    {"atndate", CwKind::Destination, Cw::kAtndate, 0},
    {"atnicn", CwKind::Destination, Cw::kAtnicn, 0},
    {"atnid", CwKind::Destination, Cw::kAtnid, 0},
    {"atnref", CwKind::Destination, Cw::kAtnref, 0},
    {"atrfend", CwKind::Destination, Cw::kAtrfend, 0},
    {"atrfstart", CwKind::Destination, Cw::kAtrfstart, 0},
    {"author", CwKind::Destination, Cw::kAuthor, 0},
    {"b", CwKind::Toggle, Cw::kB, 0, Format},
    {"background", CwKind::Destination, Cw::kBackground, 0},
    {"bkmkend", CwKind::Destination, Cw::kBkmkend, 0},
    {"bkmkstart", CwKind::Destination, Cw::kBkmkstart, 0},
    {"blue", CwKind::Value, Cw::kBlue, 0},
    {"box", CwKind::Flag, Cw::kBox, 0, Format},
    {"brdrb", CwKind::Flag, Cw::kBrdrb, 0, Format},
    {"brdrcf", CwKind::Value, Cw::kBrdrcf, 0, Table},
    {"brdrdash", CwKind::Flag, Cw::kBrdrdash, 0, Table},
    {"brdrdb", CwKind::Flag, Cw::kBrdrdb, 0, Table},
    {"brdrdot", CwKind::Flag, Cw::kBrdrdot, 0, Table},
    {"brdrhair", CwKind::Flag, Cw::kBrdrhair, 0, Table},
    {"brdrl", CwKind::Flag, Cw::kBrdrl, 0, Format},
    {"brdrnone", CwKind::Flag, Cw::kBrdrnone, 0, Table},
    {"brdrr", CwKind::Flag, Cw::kBrdrr, 0, Format},
    {"brdrs", CwKind::Flag, Cw::kBrdrs, 0, Table},
    {"brdrsh", CwKind::Flag, Cw::kBrdrsh, 0, Table},
    {"brdrt", CwKind::Flag, Cw::kBrdrt, 0, Format},
    {"brdrth", CwKind::Flag, Cw::kBrdrth, 0, Table},
    {"brdrtriple", CwKind::Flag, Cw::kBrdrtriple, 0, Table},
    {"brdrw", CwKind::Value, Cw::kBrdrw, 0, Table},
    {"brsp", CwKind::Value, Cw::kBrsp, 0, Format},
    {"bullet", CwKind::Symbol, Cw::kBullet, 0x2022},
    {"cb", CwKind::Value, Cw::kCb, 0, Format},
    {"cbpat", CwKind::Value, Cw::kCbpat, 0, Format},
    {"cell", CwKind::Flag, Cw::kCell, 0},
    {"cellx", CwKind::Value, Cw::kCellx, 0, Table},
    {"cf", CwKind::Value, Cw::kCf, 0, Format},
    {"charscalex", CwKind::Value, Cw::kCharscalex, 100, Format},
    {"chcbpat", CwKind::Value, Cw::kChcbpat, 0, Format},
    {"chftn", CwKind::Flag, Cw::kChftn, 0},
    {"clbrdrb", CwKind::Flag, Cw::kClbrdrb, 0, Table},
    {"clbrdrl", CwKind::Flag, Cw::kClbrdrl, 0, Table},
    {"clbrdrr", CwKind::Flag, Cw::kClbrdrr, 0, Table},
    {"clbrdrt", CwKind::Flag, Cw::kClbrdrt, 0, Table},
    {"clcbpat", CwKind::Value, Cw::kClcbpat, 0, Table},
    {"clmgf", CwKind::Flag, Cw::kClmgf, 0, Table},
    {"clmrg", CwKind::Flag, Cw::kClmrg, 0, Table},
    {"clpadb", CwKind::Value, Cw::kClpadb, 0, Table},
    {"clpadfb", CwKind::Value, Cw::kClpadfb, 0, Table},
    {"clpadfl", CwKind::Value, Cw::kClpadfl, 0, Table},
    {"clpadfr", CwKind::Value, Cw::kClpadfr, 0, Table},
    {"clpadft", CwKind::Value, Cw::kClpadft, 0, Table},
    {"clpadl", CwKind::Value, Cw::kClpadl, 0, Table},
    {"clpadr", CwKind::Value, Cw::kClpadr, 0, Table},
    {"clpadt", CwKind::Value, Cw::kClpadt, 0, Table},
    {"clvmgf", CwKind::Flag, Cw::kClvmgf, 0, Table},
    {"clvmrg", CwKind::Flag, Cw::kClvmrg, 0, Table},
    {"colorschememapping", CwKind::Destination, Cw::kColorschememapping, 0},
    {"colortbl", CwKind::Destination, Cw::kColortbl, 0},
    {"comment", CwKind::Destination, Cw::kComment, 0},
    {"company", CwKind::Destination, Cw::kCompany, 0},
    {"cpg", CwKind::Value, Cw::kCpg, 0},
    {"cs", CwKind::Value, Cw::kCs, 0},
    {"datafield", CwKind::Destination, Cw::kDatafield, 0},
    {"datastore", CwKind::Destination, Cw::kDatastore, 0},
    {"deff", CwKind::Value, Cw::kDeff, 0},
    {"dibitmap", CwKind::Value, Cw::kDibitmap, 0, Picture},
    {"dn", CwKind::Value, Cw::kDn, 6},
    {"do", CwKind::Destination, Cw::kDo, 0},
    {"doccomm", CwKind::Destination, Cw::kDoccomm, 0},
    {"docvar", CwKind::Destination, Cw::kDocvar, 0},
    {"ds", CwKind::Value, Cw::kDs, 0},
    {"emdash", CwKind::Symbol, Cw::kEmdash, 0x2014},
    {"emfblip", CwKind::Flag, Cw::kEmfblip, 0, Picture},
    {"emspace", CwKind::Symbol, Cw::kEmspace, 0x2003},
    {"endash", CwKind::Symbol, Cw::kEndash, 0x2013},
    {"enspace", CwKind::Symbol, Cw::kEnspace, 0x2002},
    {"expnd", CwKind::Value, Cw::kExpnd, 0, Format},
    {"expndtw", CwKind::Value, Cw::kExpndtw, 0, Format},
    {"f", CwKind::Value, Cw::kF, 0},
    {"falt", CwKind::Destination, Cw::kFalt, 0},
    {"fcharset", CwKind::Value, Cw::kFcharset, 0},
    {"fi", CwKind::Value, Cw::kFi, 0, Format},
    {"field", CwKind::Destination, Cw::kField, 0},
    {"filetbl", CwKind::Destination, Cw::kFiletbl, 0},
    {"fldinst", CwKind::Destination, Cw::kFldinst, 0},
    {"fldrslt", CwKind::Destination, Cw::kFldrslt, 0},
    {"fontemb", CwKind::Destination, Cw::kFontemb, 0},
    {"fontfile", CwKind::Destination, Cw::kFontfile, 0},
    {"fonttbl", CwKind::Destination, Cw::kFonttbl, 0},
    {"footer", CwKind::Destination, Cw::kFooter, 0},
    {"footerf", CwKind::Destination, Cw::kFooterf, 0},
    {"footerl", CwKind::Destination, Cw::kFooterl, 0},
    {"footerr", CwKind::Destination, Cw::kFooterr, 0},
    {"footnote", CwKind::Destination, Cw::kFootnote, 0},
    {"formfield", CwKind::Destination, Cw::kFormfield, 0},
    {"fs", CwKind::Value, Cw::kFs, 24, Format},
    {"ftnalt", CwKind::Flag, Cw::kFtnalt, 0},
    {"ftncn", CwKind::Destination, Cw::kFtncn, 0},
    {"ftnsep", CwKind::Destination, Cw::kFtnsep, 0},
    {"ftnsepc", CwKind::Destination, Cw::kFtnsepc, 0},
    {"generator", CwKind::Destination, Cw::kGenerator, 0},
    {"green", CwKind::Value, Cw::kGreen, 0},
    {"header", CwKind::Destination, Cw::kHeader, 0},
    {"headerf", CwKind::Destination, Cw::kHeaderf, 0},
    {"headerl", CwKind::Destination, Cw::kHeaderl, 0},
    {"headerr", CwKind::Destination, Cw::kHeaderr, 0},
    {"highlight", CwKind::Value, Cw::kHighlight, 0, Format},
    {"i", CwKind::Toggle, Cw::kI, 0, Format},
    {"ilvl", CwKind::Value, Cw::kIlvl, 0, List},
    {"info", CwKind::Destination, Cw::kInfo, 0},
    {"intbl", CwKind::Flag, Cw::kIntbl, 0},
    {"itap", CwKind::Value, Cw::kItap, 1},
    {"jpegblip", CwKind::Flag, Cw::kJpegblip, 0, Picture},
    {"keep", CwKind::Toggle, Cw::kKeep, 0, Format},
    {"keepn", CwKind::Toggle, Cw::kKeepn, 0, Format},
    {"keywords", CwKind::Destination, Cw::kKeywords, 0},
    {"latentstyles", CwKind::Destination, Cw::kLatentstyles, 0},
    {"ldblquote", CwKind::Symbol, Cw::kLdblquote, 0x201c},
    {"leveljc", CwKind::Value, Cw::kLeveljc, 0, List},
    {"leveljcn", CwKind::Value, Cw::kLeveljcn, 0, List},
    {"levelnfc", CwKind::Value, Cw::kLevelnfc, 0, List},
    {"levelnfcn", CwKind::Value, Cw::kLevelnfcn, 0, List},
    {"levelnumbers", CwKind::Destination, Cw::kLevelnumbers, 0},
    {"levelstartat", CwKind::Value, Cw::kLevelstartat, 1, List},
    {"leveltext", CwKind::Destination, Cw::kLeveltext, 0},
    {"lfolevel", CwKind::Destination, Cw::kLfolevel, 0},
    {"li", CwKind::Value, Cw::kLi, 0, Format},
    {"lin", CwKind::Value, Cw::kLin, 0, Format},
    {"line", CwKind::Flag, Cw::kLine, 0},
    {"list", CwKind::Destination, Cw::kList, 0},
    {"listid", CwKind::Value, Cw::kListid, 0, List},
    {"listlevel", CwKind::Destination, Cw::kListlevel, 0},
    {"listname", CwKind::Destination, Cw::kListname, 0},
    {"listoverride", CwKind::Destination, Cw::kListoverride, 0},
    {"listoverridetable", CwKind::Destination, Cw::kListoverridetable, 0},
    {"listpicture", CwKind::Destination, Cw::kListpicture, 0},
    {"listtable", CwKind::Destination, Cw::kListtable, 0},
    {"listtext", CwKind::Destination, Cw::kListtext, 0},
    {"lquote", CwKind::Symbol, Cw::kLquote, 0x2018},
    {"ls", CwKind::Value, Cw::kLs, 0, List},
    {"ltrmark", CwKind::Symbol, Cw::kLtrmark, 0x200e},
    {"mac", CwKind::Flag, Cw::kMac, 0},
    {"macpict", CwKind::Flag, Cw::kMacpict, 0, Picture},
    {"mmathPr", CwKind::Destination, Cw::kMmathPr, 0},
    {"nestcell", CwKind::Flag, Cw::kNestcell, 0},
    {"nestrow", CwKind::Flag, Cw::kNestrow, 0},
    {"nesttableprops", CwKind::Destination, Cw::kNesttableprops, 0},
    {"nonesttables", CwKind::Destination, Cw::kNonesttables, 0},
    {"nonshppict", CwKind::Destination, Cw::kNonshppict, 0},
    {"nosupersub", CwKind::Flag, Cw::kNosupersub, 0, Format},
    {"objdata", CwKind::Destination, Cw::kObjdata, 0},
    {"object", CwKind::Destination, Cw::kObject, 0},
    {"operator", CwKind::Destination, Cw::kOperator, 0},
    {"page", CwKind::Flag, Cw::kPage, 0},
    {"pagebb", CwKind::Toggle, Cw::kPagebb, 0, Format},
    {"panose", CwKind::Destination, Cw::kPanose, 0},
    {"par", CwKind::Flag, Cw::kPar, 0},
    {"pard", CwKind::Flag, Cw::kPard, 0},
    {"pc", CwKind::Flag, Cw::kPc, 0},
    {"pca", CwKind::Flag, Cw::kPca, 0},
    {"pgdsctbl", CwKind::Destination, Cw::kPgdsctbl, 0},
    {"pgptbl", CwKind::Destination, Cw::kPgptbl, 0},
    {"pich", CwKind::Value, Cw::kPich, 0, Picture},
    {"pichgoal", CwKind::Value, Cw::kPichgoal, 0, Picture},
    {"picscalex", CwKind::Value, Cw::kPicscalex, 100, Picture},
    {"picscaley", CwKind::Value, Cw::kPicscaley, 100, Picture},
    {"pict", CwKind::Destination, Cw::kPict, 0},
    {"picw", CwKind::Value, Cw::kPicw, 0, Picture},
    {"picwgoal", CwKind::Value, Cw::kPicwgoal, 0, Picture},
    {"plain", CwKind::Flag, Cw::kPlain, 0},
    {"pmmetafile", CwKind::Value, Cw::kPmmetafile, 0, Picture},
    {"pn", CwKind::Destination, Cw::kPn, 0},
    {"pncard", CwKind::Flag, Cw::kPncard, 0, List},
    {"pndec", CwKind::Flag, Cw::kPndec, 0, List},
    {"pnf", CwKind::Value, Cw::kPnf, 0, List},
    {"pnfs", CwKind::Value, Cw::kPnfs, 0},
    {"pngblip", CwKind::Flag, Cw::kPngblip, 0, Picture},
    {"pnindent", CwKind::Value, Cw::kPnindent, 0, List},
    {"pnlcltr", CwKind::Flag, Cw::kPnlcltr, 0, List},
    {"pnlcrm", CwKind::Flag, Cw::kPnlcrm, 0, List},
    {"pnlvl", CwKind::Value, Cw::kPnlvl, 0, List},
    {"pnlvlblt", CwKind::Flag, Cw::kPnlvlblt, 0, List},
    {"pnlvlbody", CwKind::Flag, Cw::kPnlvlbody, 0, List},
    {"pnlvlcont", CwKind::Flag, Cw::kPnlvlcont, 0, List},
    {"pnord", CwKind::Flag, Cw::kPnord, 0, List},
    {"pnordt", CwKind::Flag, Cw::kPnordt, 0, List},
    {"pnseclvl", CwKind::Destination, Cw::kPnseclvl, 0},
    {"pnstart", CwKind::Value, Cw::kPnstart, 1, List},
    {"pntext", CwKind::Destination, Cw::kPntext, 0},
    {"pntxta", CwKind::Destination, Cw::kPntxta, 0},
    {"pntxtb", CwKind::Destination, Cw::kPntxtb, 0},
    {"pnucltr", CwKind::Flag, Cw::kPnucltr, 0, List},
    {"pnucrm", CwKind::Flag, Cw::kPnucrm, 0, List},
    {"private", CwKind::Destination, Cw::kPrivate, 0},
    {"qc", CwKind::Flag, Cw::kQc, 0, Format},
    {"qd", CwKind::Flag, Cw::kQd, 0, Format},
    {"qj", CwKind::Flag, Cw::kQj, 0, Format},
    {"ql", CwKind::Flag, Cw::kQl, 0, Format},
    {"qmspace", CwKind::Symbol, Cw::kQmspace, 0x2005},
    {"qr", CwKind::Flag, Cw::kQr, 0, Format},
    {"rdblquote", CwKind::Symbol, Cw::kRdblquote, 0x201d},
    {"red", CwKind::Value, Cw::kRed, 0},
    {"result", CwKind::Destination, Cw::kResult, 0},
    {"revtbl", CwKind::Destination, Cw::kRevtbl, 0},
    {"ri", CwKind::Value, Cw::kRi, 0, Format},
    {"rin", CwKind::Value, Cw::kRin, 0, Format},
    {"row", CwKind::Flag, Cw::kRow, 0},
    {"rquote", CwKind::Symbol, Cw::kRquote, 0x2019},
    {"rsidtbl", CwKind::Destination, Cw::kRsidtbl, 0},
    {"rtf", CwKind::Value, Cw::kRtf, 1},
    {"rtlmark", CwKind::Symbol, Cw::kRtlmark, 0x200f},
    {"s", CwKind::Value, Cw::kS, 0},
    {"sa", CwKind::Value, Cw::kSa, 0, Format},
    {"sb", CwKind::Value, Cw::kSb, 0, Format},
    {"sbasedon", CwKind::Value, Cw::kSbasedon, 0},
    {"sect", CwKind::Flag, Cw::kSect, 0},
    {"sectd", CwKind::Flag, Cw::kSectd, 0},
    {"shp", CwKind::Destination, Cw::kShp, 0},
    {"shpinst", CwKind::Destination, Cw::kShpinst, 0},
    {"shppict", CwKind::Destination, Cw::kShppict, 0},
    {"shprslt", CwKind::Destination, Cw::kShprslt, 0},
    {"shptxt", CwKind::Destination, Cw::kShptxt, 0},
    {"sl", CwKind::Value, Cw::kSl, 0, Format},
    {"slmult", CwKind::Value, Cw::kSlmult, 0},
    {"sn", CwKind::Destination, Cw::kSn, 0},
    {"sp", CwKind::Destination, Cw::kSp, 0},
    {"strike", CwKind::Toggle, Cw::kStrike, 0, Format},
    {"striked", CwKind::Toggle, Cw::kStriked, 0, Format},
    {"stylesheet", CwKind::Destination, Cw::kStylesheet, 0},
    {"sub", CwKind::Flag, Cw::kSub, 0, Format},
    {"subject", CwKind::Destination, Cw::kSubject, 0},
    {"super", CwKind::Flag, Cw::kSuper, 0, Format},
    {"sv", CwKind::Destination, Cw::kSv, 0},
    {"tab", CwKind::Flag, Cw::kTab, 0},
    {"tb", CwKind::Value, Cw::kTb, 0},
    {"tc", CwKind::Destination, Cw::kTc, 0},
    {"template", CwKind::Destination, Cw::kTemplate, 0},
    {"themedata", CwKind::Destination, Cw::kThemedata, 0},
    {"title", CwKind::Destination, Cw::kTitle, 0},
    {"tldot", CwKind::Flag, Cw::kTldot, 0, Format},
    {"tleq", CwKind::Flag, Cw::kTleq, 0, Format},
    {"tlhyph", CwKind::Flag, Cw::kTlhyph, 0, Format},
    {"tlmdot", CwKind::Flag, Cw::kTlmdot, 0, Format},
    {"tlth", CwKind::Flag, Cw::kTlth, 0, Format},
    {"tlul", CwKind::Flag, Cw::kTlul, 0, Format},
    {"tqc", CwKind::Flag, Cw::kTqc, 0, Format},
    {"tqdec", CwKind::Flag, Cw::kTqdec, 0, Format},
    {"tqr", CwKind::Flag, Cw::kTqr, 0, Format},
    {"trbrdrb", CwKind::Flag, Cw::kTrbrdrb, 0, Table},
    {"trbrdrh", CwKind::Flag, Cw::kTrbrdrh, 0, Table},
    {"trbrdrl", CwKind::Flag, Cw::kTrbrdrl, 0, Table},
    {"trbrdrr", CwKind::Flag, Cw::kTrbrdrr, 0, Table},
    {"trbrdrt", CwKind::Flag, Cw::kTrbrdrt, 0, Table},
    {"trbrdrv", CwKind::Flag, Cw::kTrbrdrv, 0, Table},
    {"trgaph", CwKind::Value, Cw::kTrgaph, 0, Table},
    {"trleft", CwKind::Value, Cw::kTrleft, 0, Table},
    {"trowd", CwKind::Flag, Cw::kTrowd, 0},
    {"trpaddb", CwKind::Value, Cw::kTrpaddb, 0, Table},
    {"trpaddfb", CwKind::Value, Cw::kTrpaddfb, 0, Table},
    {"trpaddfl", CwKind::Value, Cw::kTrpaddfl, 0, Table},
    {"trpaddfr", CwKind::Value, Cw::kTrpaddfr, 0, Table},
    {"trpaddft", CwKind::Value, Cw::kTrpaddft, 0, Table},
    {"trpaddl", CwKind::Value, Cw::kTrpaddl, 0, Table},
    {"trpaddr", CwKind::Value, Cw::kTrpaddr, 0, Table},
    {"trpaddt", CwKind::Value, Cw::kTrpaddt, 0, Table},
    {"trrh", CwKind::Value, Cw::kTrrh, 0, Table},
    {"tx", CwKind::Value, Cw::kTx, 0},
    {"txe", CwKind::Destination, Cw::kTxe, 0},
    {"u", CwKind::Value, Cw::kU, 0},
    {"uc", CwKind::Value, Cw::kUc, 1},
    {"ud", CwKind::Destination, Cw::kUd, 0},
    {"ul", CwKind::Toggle, Cw::kUl, 0, Format},
    {"uld", CwKind::Toggle, Cw::kUld, 0, Format},
    {"uldash", CwKind::Toggle, Cw::kUldash, 0, Format},
    {"uldashd", CwKind::Toggle, Cw::kUldashd, 0, Format},
    {"uldashdd", CwKind::Toggle, Cw::kUldashdd, 0, Format},
    {"uldb", CwKind::Toggle, Cw::kUldb, 0, Format},
    {"ulhwave", CwKind::Toggle, Cw::kUlhwave, 0, Format},
    {"ulldash", CwKind::Toggle, Cw::kUlldash, 0, Format},
    {"ulnone", CwKind::Flag, Cw::kUlnone, 0, Format},
    {"ulth", CwKind::Toggle, Cw::kUlth, 0, Format},
    {"ulthd", CwKind::Toggle, Cw::kUlthd, 0, Format},
    {"ulthdash", CwKind::Toggle, Cw::kUlthdash, 0, Format},
    {"ulw", CwKind::Toggle, Cw::kUlw, 0, Format},
    {"ulwave", CwKind::Toggle, Cw::kUlwave, 0, Format},
    {"up", CwKind::Value, Cw::kUp, 6},
    {"upr", CwKind::Destination, Cw::kUpr, 0},
    {"userprops", CwKind::Destination, Cw::kUserprops, 0},
    {"v", CwKind::Toggle, Cw::kV, 0, Format},
    {"wbitmap", CwKind::Value, Cw::kWbitmap, 0, Picture},
    {"wbmbitspixel", CwKind::Value, Cw::kWbmbitspixel, 0, Picture},
    {"wbmplanes", CwKind::Value, Cw::kWbmplanes, 0},
    {"wbmwidthbytes", CwKind::Value, Cw::kWbmwidthbytes, 0, Picture},
    {"wgrffmtfilter", CwKind::Destination, Cw::kWgrffmtfilter, 0},
    {"wmetafile", CwKind::Value, Cw::kWmetafile, 1, Picture},
    {"xe", CwKind::Destination, Cw::kXe, 0},
    {"xform", CwKind::Destination, Cw::kXform, 0},
    {"xmlnstbl", CwKind::Destination, Cw::kXmlnstbl, 0},
    {"zwbo", CwKind::Symbol, Cw::kZwbo, 0x200b},
    {"zwj", CwKind::Symbol, Cw::kZwj, 0x200d},
    {"zwnbo", CwKind::Symbol, Cw::kZwnbo, 0xfeff},
    {"zwnj", CwKind::Symbol, Cw::kZwnj, 0x200c},};

// Compares each name with the one before it. The strict `<` also rejects equal neighbours, and in
// a sorted list duplicates are neighbours, so passing proves every name unique. The comparison is
// by bytes and a prefix comes before the longer word: brdrs stands before brdrsh, and clpadft
// before clpadl.
constexpr bool sortedByName() {
    // Starts at 1 because each step looks back at i - 1.
    for (size_t i = 1; i < std::size(kControlWords); ++i)
        if (!(kControlWords[i - 1].name < kControlWords[i].name)) return false;
    return true;
}
// Lookups go through the hash and don't need the order, but they do need unique names: of two
// equal ones, the second would sit further along the probe sequence and never be found.
// allControlWords() also promises name order, and takes it straight from the table.
static_assert(sortedByName(), "kControlWords must stay sorted by name");

// A symbol's and a destination's class follows from their kind, so their rows give none.
constexpr bool classesFollowKinds() {
    // The default class of a row is Special, so a symbol or destination row passes by leaving its
    // class out. Without this check a class written there, say Format on a destination, would be
    // dropped silently, since classOf() looks at the kind first.
    for (const ControlWord& word : kControlWords)
        if ((word.kind == CwKind::Symbol || word.kind == CwKind::Destination) && word.handling != Special) return false;
    return true;
}
static_assert(classesFollowKinds(), "a symbol or destination word with a class of its own");

// The class that ends up in the packed form. For bullet, a Symbol row whose handling field says
// Special, it gives CwClass::Symbol; for b, a Toggle row, it gives the Format written in the row.
// Entries returned by lookups therefore carry a different handling value from their source row
// when they are symbols or destinations.
constexpr CwClass classOf(const ControlWord& word) {
    // The cast from kind to class works because CwClass defines Symbol and Destination with the
    // very values they have in CwKind. The other kinds must not be cast: CwClass has no
    // enumerators with the values of Flag, Toggle and Value.
    return word.kind == CwKind::Symbol || word.kind == CwKind::Destination ? CwClass(word.kind) : word.handling;
}

// Sizes the packed rows and bounds every index below; it follows the table by itself when a row is
// added or removed.
constexpr size_t kWordCount = std::size(kControlWords);

// Each word's id is its place in the table, so the packed form needs no id.
constexpr bool idsFollowTheOrder() {
    // An id is the row index plus one, because Cw::kUnknown takes 0: aftncn at index 0 has id 1,
    // aftnsep at index 1 has id 2. Adding a word thus means adding its row and its enumerator at
    // the same place in both lists. A slip in one of them shifts the ids after it and stops the
    // build here.
    for (size_t i = 0; i < kWordCount; ++i)
        if (size_t(kControlWords[i].id) != i + 1) return false;
    return true;
}
static_assert(idsFollowTheOrder(), "Cw must list the words in the table's order");

// The names one after another, each found by its offset and length: no pointer per word (and no
// relocation for it) and no terminating zeros.
constexpr size_t kNameBytes = [] {
    // Adds up the exact length of all names first, since the size of the array that takes them
    // must be a constant before it can be filled.
    size_t bytes = 0;
    for (const ControlWord& word : kControlWords) bytes += word.name.size();
    return bytes;
}();
// Offsets into the names are stored as uint16_t in PackedWord::nameAt. Past this limit they would
// wrap round and point at the bytes of other words.
static_assert(kNameBytes <= std::numeric_limits<uint16_t>::max());

// Copies the names in table order, the same order in which kPacked adds up its offsets; the two
// must stay in step. The array starts aftncnaftnsepaftnsepc, so the first three names lie at 0, 6
// and 13 with lengths 6, 7 and 8. As no zero byte parts them, a name must always be read with its
// length and never as a C string.
constexpr std::array<char, kNameBytes> kNames = [] {
    std::array<char, kNameBytes> names{};
    size_t at = 0;
    for (const ControlWord& word : kControlWords)
        for (char c : word.name) names[at++] = c;
    return names;
}();

// Selects the low half of kindAndClass. Kinds run from 0 to 4 and classes from 3 to 9, so each
// fits its four bits; a value above 15 in either enum would spill out of its half and need a wider
// field.
constexpr uint8_t kKindBits = 0x0F;

// One row of the run-time table, found by the same index as its source row. The id is that index
// plus one and so isn't stored. The narrow fields are what keep it small, and the range test in
// kPacked guards those that a new row could overflow.
struct PackedWord {
    uint16_t nameAt;
    uint8_t nameSize;
    uint8_t kindAndClass;  // the kind in the low four bits (kKindBits), the class in the high four
    // Unsigned, so that a symbol above 0x7fff keeps its value: 0xfeff for zwnbo comes back as
    // 65279, where a signed 16-bit field would make it negative. A negative default can't be
    // stored.
    uint16_t defaultParam;
};

// Built wholly by the compiler: `at` runs along the names exactly as the copying loop of kNames
// does, so each row gets the offset where its own name was written.
constexpr std::array<PackedWord, kWordCount> kPacked = [] {
    std::array<PackedWord, kWordCount> packed{};
    size_t at = 0;
    for (size_t i = 0; i < kWordCount; ++i) {
        const ControlWord& word = kControlWords[i];
        // The casts below would cut off larger values without a word, so the limits are tested
        // first. Since this runs in a constant expression, reaching the throw is a compile error
        // and never an exception at run time.
        if (word.name.size() > 255 || word.defaultParam < 0 || word.defaultParam > 0xffff) throw "does not pack";
        // The shift binds tighter than the `|`, so the class goes to the high half and the kind to
        // the low one. For b, kind Toggle (1) and class Format (6) give 0x61; for bullet, Symbol
        // (3) in both halves gives 0x33.
        packed[i] = {uint16_t(at), uint8_t(word.name.size()), uint8_t(uint8_t(word.kind) | uint8_t(classOf(word)) << 4),
                     uint16_t(word.defaultParam)};
        // Moves on only after the row has taken the offset, so that it points at the start of its
        // name and not at the end.
        at += word.name.size();
    }
    return packed;
}();

// Rebuilds the full entry of a row; the index must be below kWordCount, which both callers ensure.
// The name is a view into kNames, which lives as long as the program, so callers may keep it after
// the entry itself is gone.
ControlWord unpack(size_t index) {
    const PackedWord& word = kPacked[index];
    // Undoes the packing: 0x61 gives kind 1 by the mask and class 6 by the shift. The id is
    // restored as index + 1, which idsFollowTheOrder() has shown to equal the one in the source
    // row.
    return {std::string_view(kNames.data() + word.nameAt, word.nameSize), CwKind(word.kindAndClass & kKindBits),
            Cw(index + 1), word.defaultParam, CwClass(word.kindAndClass >> 4)};
}

// Every control word of a document is looked up, so the table has a hash index, built at compile
// time: open addressing over a power-of-two number of slots, under a third of them in use, so that a
// probe sequence, and above all a miss's, stays short.
constexpr uint32_t hashName(std::string_view name) {
    uint32_t hash = 2166136261u;  // FNV-1a
    // The cast to uint8_t makes bytes above 0x7f hash alike whether char is signed or not. The
    // multiplication overflows on purpose: unsigned arithmetic wraps modulo 2^32, which is well
    // defined.
    for (char c : name) hash = (hash ^ uint8_t(c)) * 16777619u;
    return hash;
}

// Must stay a power of two, because `& (kSlotCount - 1)` stands in for a remainder: with 1024 it
// keeps the low ten bits of the hash. The name b, for example, starts its search at slot 485.
constexpr size_t kSlotCount = 1024;
// Allows up to 341 words (341 * 3 = 1023). Beyond keeping searches short, this guarantees free
// slots, and both probing loops stop only at one or at a match; in a full table, looking up an
// unknown word would never end.
static_assert(kWordCount * 3 < kSlotCount, "grow kSlotCount with the table");

// Each slot holds 1 + the index of its word in kControlWords, or 0 when free.
constexpr std::array<uint16_t, kSlotCount> kSlots = [] {
    // All slots start at 0, which means free; that is why the stored numbers are shifted up by
    // one, as otherwise the first word, at index 0, would look like a free slot.
    std::array<uint16_t, kSlotCount> slots{};
    for (size_t i = 0; i < kWordCount; ++i) {
        // Linear probing: a word whose slot is taken goes to the next free one, with the mask
        // leading from slot 1023 back to 0. The search must take the same steps in the same order.
        size_t slot = hashName(kControlWords[i].name) & (kSlotCount - 1);
        while (slots[slot]) slot = (slot + 1) & (kSlotCount - 1);
        // The narrowing loses nothing, as the load check above keeps the number of words far below
        // 65536.
        slots[slot] = uint16_t(i + 1);
    }
    return slots;
}();

}  // namespace

// Walks the slots from the hash of the name and returns a rebuilt copy of the entry, so a caller
// can change its copy without touching the table. The match is exact: the name has to come without
// its backslash and parameter, since the table's names have neither.
std::optional<ControlWord> findControlWord(std::string_view name) {
    for (size_t slot = hashName(name) & (kSlotCount - 1); kSlots[slot]; slot = (slot + 1) & (kSlotCount - 1)) {
        // The loop runs only for a slot that isn't 0, so taking off the one can't wrap below zero.
        const size_t index = kSlots[slot] - 1u;
        const PackedWord& word = kPacked[index];
        // Different names may share a run of slots, so the bytes decide, not the hash. The length
        // is compared first: it keeps memcmp inside the stored name and stops a prefix from
        // matching, such as brdrs against brdrsh. An empty name also fails there, as no row has
        // length 0, and its data pointer is never read.
        if (word.nameSize == name.size() && std::memcmp(kNames.data() + word.nameAt, name.data(), name.size()) == 0)
            return unpack(index);
    }
    // A free slot proves the word absent: it would have been put there or earlier when the slots
    // were filled, and nothing is ever removed to leave a gap in a run.
    return std::nullopt;
}

// Makes a new vector on each call, so it suits going through the whole vocabulary and not looking
// up single words. Its entries come from unpack() just like those of findControlWord(), so both
// report the same class for a symbol or a destination.
std::vector<ControlWord> allControlWords() {
    std::vector<ControlWord> words;
    for (size_t i = 0; i < kWordCount; ++i) words.push_back(unpack(i));
    return words;
}

}  // namespace jov::richtext::rtf
