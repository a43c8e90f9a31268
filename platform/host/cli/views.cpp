// The show texts of the dialog window: gadgets, menu bar, and the window as the artist reads it.
#include "views.h"

#include <cstdio>

#include "util/numfmt.h"

namespace tshost {

namespace {
// Standard C++ before C++20 has no constant for pi, so it is spelled out here.
constexpr double kPi = 3.14159265358979323846;
}  // namespace

// The backslash is escaped as well as the quote, so a text holding a backslash and an n reads
// differently from one holding a line break. Other characters pass unchanged, which keeps UTF-8
// labels readable.
std::string ShowQuote(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        switch (c) {
            case '"': q += "\\\""; break;
            case '\\': q += "\\\\"; break;
            case '\n': q += "\\n"; break;
            case '\t': q += "\\t"; break;
            default: q += c;
        }
    }
    return q + "\"";
}

std::string ShownNumber(const Gadget& g, double v) {
    // Kinds other than Float skip the unit and the rounding and print as FormatNumber gives them.
    if (g.kind != GadgetKind::Float) return FormatNumber(v);
    const bool degrees = g.format == TS_FORMAT_DEGREE;
    // Angles are held in radians and turned to degrees for display only: a held pi/2 shows as 90°,
    // while g.value stays as it was.
    if (degrees) v = v * 180.0 / kPi;
    // A field shows twelve significant digits: arithmetic noise stays out of sight.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.12g", v);
    // The two bytes are the degree sign in UTF-8.
    return std::string(buf) + (degrees ? "\xc2\xb0" : "");
}

std::string ShownText(const Gadget& g) {
    switch (g.kind) {
        case GadgetKind::Float:
        case GadgetKind::Int: return ShownNumber(g, g.value);
        case GadgetKind::Chooser: {
            // Selected gives null when the value matches no entry; the field then shows nothing.
            const ChooserEntry* e = g.Selected();
            return e ? e->label : std::string();
        }
        default: return g.text;
    }
}

std::vector<std::string> DescribeGadgets(const DialogHost& d) {
    const Window* w = d.ActiveWindow();
    if (!w) return {"dialog closed"};
    std::vector<std::string> lines;
    for (const auto& g : w->gadgets) {
        // A gadget with ID 0 cannot be named in a session line, so it is left out here;
        // DescribeWindow still lists it.
        if (!g.id) continue;
        std::string s = "gadget " + std::to_string(g.id);
        if (g.kind == GadgetKind::Check) s += std::string(" value ") + (g.on ? "on" : "off");
        // These are the raw held values, so an angle's value, min, max and step are all in radians
        // here and in degrees in DescribeWindow.
        if (g.IsNumber()) {
            s += " value " + FormatNumber(g.value);
            s += " min " + FormatNumber(g.min) + " max " + FormatNumber(g.max) + " step " + FormatNumber(g.step);
        }
        if (g.kind == GadgetKind::Float) s += " format " + FourCCText(g.format);
        if (g.kind == GadgetKind::Button) s += " caption " + ShowQuote(g.text);
        s += g.enabled ? " enabled" : " disabled";
        lines.push_back(std::move(s));
    }
    return lines;
}

std::vector<std::string> DescribeMenu(const DialogHost& d) {
    const Window* w = d.ActiveWindow();
    if (!w) return {"dialog closed"};
    std::vector<std::string> lines;
    for (const auto& e : w->menu) {
        // Two spaces a level: an entry at depth 2 starts after four.
        std::string s(size_t(e.depth) * 2, ' ');
        switch (e.kind) {
            case MenuEntry::Kind::Menu: s += "menu " + ShowQuote(e.text); break;
            case MenuEntry::Kind::Item:
                s += "item " + std::to_string(e.id) + " " + ShowQuote(e.text);
                if (e.checked) s += " checked";
                // Enabled and unchecked are the plain case and print nothing, so only the
                // departures show.
                if (!e.enabled) s += " disabled";
                break;
            case MenuEntry::Kind::Separator: s += "separator"; break;
        }
        lines.push_back(std::move(s));
    }
    return lines;
}

std::vector<std::string> DescribeWindow(const DialogHost& d) {
    const Window* w = d.ActiveWindow();
    if (!w) return {"dialog closed"};
    std::vector<std::string> lines;
    lines.push_back("window " + ShowQuote(w->title) + " plug-in " + std::to_string(w->pluginId) +
                    (w->layoutId ? "" : " (no layout)"));
    for (const auto& g : w->gadgets) {
        // The extra level puts depth 0 under the window line, which itself has no indent.
        std::string s(size_t(g.depth + 1) * 2, ' ');
        s += GadgetKindName(g.kind);
        if (g.id) s += " " + std::to_string(g.id);
        // A group without a title prints no empty quotes; every other kind prints its text even
        // when it is empty, so an empty field shows as "".
        if (g.kind != GadgetKind::Group || !g.text.empty()) s += " " + ShowQuote(ShownText(g));
        if (g.kind == GadgetKind::Check) s += g.on ? " on" : " off";
        if (!g.enabled) s += " disabled";
        lines.push_back(std::move(s));
    }
    return lines;
}

}  // namespace tshost
