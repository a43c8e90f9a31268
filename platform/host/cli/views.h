// What `show dialog`, `show menu` and `show window` print of the active dialog window, and the
// texts a gadget shows. The dialogs hold the data; the session decides how it reads.
#pragma once

#include <string>
#include <vector>

#include "model/dialogs.h"

namespace tshost {

// Each answers {"dialog closed"} without an open window.
std::vector<std::string> DescribeGadgets(const DialogHost& d);  // `show dialog`, radians as held
std::vector<std::string> DescribeMenu(const DialogHost& d);     // `show menu`
std::vector<std::string> DescribeWindow(const DialogHost& d);   // `show window`, as the artist reads it

// The text a gadget shows: a FORMAT_DEGREE field in degrees ("0.1°"), a chooser its entry's
// label (empty for a value of no entry), a button its caption.
std::string ShownText(const Gadget& g);
std::string ShownNumber(const Gadget& g, double v);  // a value in the field's format

// Texts in the show lines: quoted, with \" \\ \n \t escaped so each stays one line.
std::string ShowQuote(const std::string& s);

}  // namespace tshost
