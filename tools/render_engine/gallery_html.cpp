// The gallery's index.html: one self-contained page, no scripts, no outside resources.
#include <cstdio>

#include "gallery.h"

namespace {

// The result is fit for element text and for attributes in double quotes; a single quote passes
// through unchanged, so an attribute must not be delimited by single quotes. Each input character
// is looked at once, so the ampersand of an entity just added is not escaped again: the two
// characters "<&" come out as nine.
std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Times under 10 ms get a second decimal: 0.00456 becomes "4.56 ms" and 0.0123 becomes "12.3 ms".
std::string milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof(text), seconds < 0.01 ? "%.2f ms" : "%.1f ms", seconds * 1e3);
  return text;
}

// Goes into the page's head unescaped, so it has to stay literal markup. Its class names must
// match the ones cell_html and row_html write.
const char kStyle[] = R"(<style>
body { font-family: sans-serif; margin: 1.5em; background: #f4f4f2; color: #222; }
h1 { margin-bottom: 0.2em; } h2 { margin-top: 1.6em; border-bottom: 1px solid #bbb; }
.meta { color: #555; font-size: 0.9em; }
.row { display: flex; flex-wrap: wrap; gap: 1em; align-items: flex-start; padding: 0.8em 0;
       border-bottom: 1px solid #ddd; }
.name { width: 15em; } .name h3 { margin: 0 0 0.3em 0; font-size: 1.05em; word-break: break-all; }
.params { font-size: 0.8em; color: #444; margin: 0; padding-left: 1.1em; }
figure { margin: 0; background: #fff; padding: 0.4em; box-shadow: 0 1px 3px #0003; }
figure img { display: block; width: 320px; height: auto; image-rendering: auto; }
figcaption { font-size: 0.8em; margin-top: 0.3em; }
.error { width: 320px; color: #a00; font-size: 0.85em; white-space: pre-wrap; }
.backend { font-weight: bold; text-transform: uppercase; }
</style>
)";

// Every image of a gallery has the input's size; the page shows them 320 pixels wide and
// says so up front, so that the layout does not move while they load.
std::string image_size(const GalleryPage& page) {
  // Adding half the width before dividing rounds to the nearest pixel: 1000 x 665 gives (212800 +
  // 500) / 1000 = 213, where plain division would give 212. A page without a width gets height 0
  // instead of a division by zero.
  const int height = page.width > 0 ? (320 * page.height + page.width / 2) / page.width : 0;
  return " width=\"320\" height=\"" + std::to_string(height) + "\"";
}

// Appends one figure to `out`; `size` is pasted in as ready-made attributes. An empty file name
// marks a failure: the error text then takes the picture's place and the times are left out, while
// label and settings appear either way.
void cell_html(const GalleryCell& cell, const std::string& size, std::string* out) {
  *out += "<figure>";
  if (!cell.file.empty()) {
    *out += "<img src=\"" + escape(cell.file) + "\" alt=\"" + escape(cell.label) + "\"" + size + ">";
  } else {
    *out += "<div class=\"error\">" + escape(cell.error) + "</div>";
  }
  *out += "<figcaption><span class=\"backend\">" + escape(cell.label) + "</span>";
  if (!cell.file.empty()) {
    *out += " &middot; " + milliseconds(cell.seconds) + " per image";
    // The first run is mentioned only when it took more than half as long again: at a steady 10
    // ms, a first run of 14 ms stays out and one of 16 ms is shown.
    if (cell.firstSeconds > cell.seconds * 1.5) *out += " (first run " + milliseconds(cell.firstSeconds) + ")";
  }
  if (!cell.settings.empty()) *out += "<br>" + escape(cell.settings);
  *out += "</figcaption></figure>\n";
}

// The cells are walked twice, because the parameter lists belong in the name column, which has to
// be closed before the first figure begins.
void row_html(const GalleryRow& row, const std::string& size, std::string* out) {
  *out += "<div class=\"row\"><div class=\"name\"><h3>" + escape(row.title) + "</h3>";
  if (!row.note.empty()) *out += "<div class=\"meta\">" + escape(row.note) + "</div>";
  // Each back end's own parameters, as its filter reports them; base ones are listed once above.
  for (const GalleryCell& cell : row.cells) {
    // A cell with only inherited parameters, or none, is skipped, so that no heading stands over
    // an empty list.
    bool any = false;
    for (const ParameterInfo& p : cell.parameters) any = any || !p.inherited;
    if (!any) continue;
    *out += "<div class=\"meta\">" + escape(cell.label) +
            " parameters (each image says what it was set to; the rest keep their defaults):</div><ul "
            "class=\"params\">";
    for (const ParameterInfo& p : cell.parameters) {
      if (p.inherited) continue;
      *out += "<li><code>" + escape(p.name) + "</code> " + escape(p.typeText) + ": " + escape(p.summary) + "</li>";
    }
    *out += "</ul>";
  }
  *out += "</div>\n";
  for (const GalleryCell& cell : row.cells) cell_html(cell, size, out);
  *out += "</div>\n";
}

}  // namespace

// Builds the whole page in memory and returns it; nothing is written to disk here. Every string
// taken from the page goes through escape, and a new field must do the same.
std::string galleryHtml(const GalleryPage& page) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>" + escape(page.title) +
                    "</title>\n" + kStyle + "</head><body>\n";
  out += "<h1>" + escape(page.title) + "</h1>\n<p class=\"meta\">Input: " + escape(page.inputLabel) + ", " +
         std::to_string(page.width) + " &times; " + std::to_string(page.height) + " pixels.";
  for (const std::string& backend : page.backends) out += "<br>" + escape(backend);
  out += "<br>Times are of the filter's process call (GLES: until the GPU has finished), on the second run.</p>\n";
  for (const std::string& note : page.notes) out += "<p class=\"meta\">" + escape(note) + "</p>\n";
  // The input reuses the row layout, so it lines up with the results below it.
  out += "<div class=\"row\"><div class=\"name\"><h3>Original</h3></div><figure><img src=\"" + escape(page.inputFile) +
         "\" alt=\"original\"" + image_size(page) + "><figcaption>the input</figcaption></figure></div>\n";
  out += "<h2 id=\"filters\">Filters</h2>\n";
  for (const GalleryRow& row : page.filters) row_html(row, image_size(page), &out);
  out +=
      "<h2 id=\"effects\">Lattice effects</h2>\n<p class=\"meta\">Each built-in effect as a 64 &times; 64 &times; 64 "
      "lattice "
      "table through the lattice filters, beside the effect's own pixel routines run on the image directly.</p>\n";
  for (const GalleryRow& row : page.effects) row_html(row, image_size(page), &out);
  out += "</body></html>\n";
  return out;
}
