#pragma once
// The printed listing of a pick list's visible rows, paged for the print
// preview through the template engine's page state.
#include "core/ReportServices.h"

namespace Desig {

// The page length of a listing.
constexpr int ListingPageLength = 60;

// Writes the listing into the program folder's Temp (emptied first, and made
// the print job's temporary folder): each page is a line break, the
// caption, a line break, the heads, a line break, 80 "=" and a line break,
// then one line a visible row, each column cut or padded to its width in
// characters (its width in twips over the width of "A", plus one; columns
// of 100 twips or less are left out). A page ends once 60 lines are used
// (the first page head counts five, later ones one) with a form feed, and
// is written as NNN.LSR and copied to NNN.TXT. PageNo ends as the number of
// pages. False, with the description, when a file cannot be written.
bool WriteListing(const Globel::Listing &listing, QString *error);

} // namespace Desig

namespace Reports {

// Installs the report engine's services for the core (Globel::ReportEngine).
void Install();

} // namespace Reports
