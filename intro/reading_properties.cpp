/*
 * Turns the layout object's prefixed properties into ReadSettings, starting from the defaults.
 * readSettingsFrom walks the properties once: the two style modes, the two style numbers and the
 * Unicode mode have branches of their own, and the remaining names go through a table of boolean
 * members. Problems are collected and reading goes on, so one bad entry does not lose the others.
 */
#include "intro/reading_properties.h"

#include "forms/layout_values.h"

namespace jov::intro {

// "..."sv: a view made of a plain literal would, at -Oz, count its length by a call at run time
using namespace std::string_view_literals;

using richtext::ReadSettings;
using richtext::StyleReadMode;

namespace {

constexpr std::string_view kPrefix = "RTFReadProperties.";

// Leaves mode alone for an unknown name, so the caller keeps the default.
bool styleModeOf(std::string_view name, StyleReadMode& mode) {
    if (name == "rvrsUseSpecified"sv) mode = StyleReadMode::UseSpecified;
    else if (name == "rvrsUseClosest"sv) mode = StyleReadMode::UseClosest;
    else if (name == "rvrsAddIfNeeded"sv) mode = StyleReadMode::AddIfNeeded;
    else return false;
    return true;
}

}  // namespace

ReadSettings readSettingsFrom(const forms::LayoutObject& richViewEdit, std::vector<std::string>* problems) {
    ReadSettings settings;
    auto report = [&](const std::string& name, const char* what) {
        if (problems) problems->push_back(name + ": " + what);
    };
    // Goes in the list's order, so when a property is repeated the later valid value wins.
    for (const forms::LayoutProperty& property : richViewEdit.properties) {
        std::string_view name = property.name;
        // Other properties of the object are passed over without a report.
        if (!name.starts_with(kPrefix)) continue;
        name.remove_prefix(kPrefix.size());
        const forms::LayoutValue& value = property.value;
        if (name == "TextStyleMode"sv || name == "ParaStyleMode"sv) {
            StyleReadMode& mode = name == "TextStyleMode"sv ? settings.textStyleMode : settings.paraStyleMode;
            // The message carries the full property name, as name has lost its prefix by now.
            if (!styleModeOf(value.identifier, mode)) report(property.name, "unknown mode");
            continue;
        }
        if (name == "TextStyleNo"sv) { settings.textStyleNo = forms::integerOr(&value, 0); continue; }
        if (name == "ParaStyleNo"sv) { settings.paraStyleNo = forms::integerOr(&value, 0); continue; }
        if (name == "UnicodeMode"sv) {
            // Text is always held as Unicode; the other modes exist for 8-bit views.
            if (value.identifier != "rvruOnlyUnicode") report(property.name, "only rvruOnlyUnicode is supported");
            continue;
        }
        struct Flag {
            std::string_view name;
            bool ReadSettings::*field;
        };
        // Member pointers let one loop set each flag in the table; a further boolean setting needs
        // a row here, not a branch.
        static constexpr Flag kFlags[] = {
            {"UseHypertextStyles", &ReadSettings::useHypertextStyles},
            {"LineBreaksAsParagraphs", &ReadSettings::lineBreaksAsParagraphs},
            {"UseCharsetForUnicode", &ReadSettings::useCharsetForUnicode},
            {"IgnorePictures", &ReadSettings::ignorePictures},
            {"IgnoreTables", &ReadSettings::ignoreTables},
            {"IgnoreNotes", &ReadSettings::ignoreNotes},
            {"IgnoreSequences", &ReadSettings::ignoreSequences},
            {"IgnoreBookmarks", &ReadSettings::ignoreBookmarks},
            {"SkipHiddenText", &ReadSettings::skipHiddenText},
        };
        bool known = false;
        for (const Flag& flag : kFlags) {
            if (flag.name != name) continue;
            // The field's present value is the fallback, so a value that is no boolean changes
            // nothing.
            settings.*flag.field = forms::booleanOr(&value, settings.*flag.field);
            known = true;
        }
        if (!known) report(property.name, "unknown setting");
    }
    return settings;
}

}  // namespace jov::intro
