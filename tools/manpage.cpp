// Writes the manual page teselas.6 from the program's own --help text, so the two never disagree.
//   teselas_manpage DATE > teselas.6
// Paragraphs of the help become sections by their first words; "  TERM  TEXT" lines become tagged
// paragraphs, other indented lines are shown as typed.
#include <cctype>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"

namespace {

// Escapes text for roff: backslashes, a control character at the start of a line, and the hyphens
// of an option (a real minus, so it can be searched for and copied).
std::string roff(std::string_view text) {
  std::string out;
  bool wordStart = true, inOption = false;
  for (char c : text) {
    if (wordStart) inOption = c == '-';
    if (c == '\\')
      out += "\\e";
    else if (c == '-' && inOption)
      out += "\\-";
    else
      out += c;
    wordStart = c == ' ' || c == '[' || c == '(' || c == '\n';
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::vector<std::string> lines(std::string_view block) {
  std::vector<std::string> out;
  std::istringstream in{std::string(block)};
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::vector<std::string> paragraphs(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\n\n", start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

bool indented(const std::string& line) { return line.starts_with("  "); }

// "  --frames N          stop after N frames": the term ends at the first run of two spaces.
bool splitItem(const std::string& line, std::string& term, std::string& text) {
  if (!indented(line) || line.size() < 3 || line[2] == ' ') return false;
  const size_t gap = line.find("  ", 2);
  if (gap == std::string::npos) return false;
  term = line.substr(2, gap - 2);
  text = line.substr(line.find_first_not_of(' ', gap));
  return true;
}

// Prose with its indented lines (a folder, an example command) set apart as typed.
void writeProse(std::ostream& out, const std::vector<std::string>& ls) {
  bool literal = false;
  for (size_t i = 0; i < ls.size(); ++i) {
    const bool lit = indented(ls[i]);
    if (lit != literal) out << (lit ? ".RS\n.nf\n" : ".fi\n.RE\n");
    literal = lit;
    out << roff(lit ? ls[i].substr(2) : ls[i]) << "\n";
  }
  if (literal) out << ".fi\n.RE\n";
}

void writeItems(std::ostream& out, const std::vector<std::string>& ls, size_t from) {
  std::string term, text;
  for (size_t i = from; i < ls.size(); ++i) {
    if (splitItem(ls[i], term, text)) {
      const size_t space = term.find(' ');
      if (space == std::string::npos)
        out << ".TP\n.B " << roff(term) << "\n";
      else
        out << ".TP\n.BI " << roff(term.substr(0, space)) << " \" " << roff(term.substr(space + 1)) << "\"\n";
      out << roff(text) << "\n";
    } else {
      out << roff(ls[i].substr(ls[i].find_first_not_of(' '))) << "\n";
    }
  }
}

// "usage: teselas [--save-dir DIR] [--headless] ...": each bracket an option, its value in italics.
void writeSynopsis(std::ostream& out, const std::string& block) {
  std::string joined;
  for (const std::string& l : lines(block)) joined += l.substr(l.find_first_not_of(' ')) + " ";
  out << ".SH SYNOPSIS\n.B teselas\n";
  for (size_t open = joined.find('['); open != std::string::npos; open = joined.find('[', open + 1)) {
    const std::string option = joined.substr(open + 1, joined.find(']', open) - open - 1);
    const size_t space = option.find(' ');
    out << "[\\fB" << roff(option.substr(0, space)) << "\\fR";
    if (space != std::string::npos) out << " \\fI" << roff(option.substr(space + 1)) << "\\fR";
    out << "]\n";
  }
}

struct Section {
  std::string_view lead;  // how the help's paragraph starts
  std::string_view name;
};
constexpr Section kSections[] = {{"Options:", "OPTIONS"},         {"Script commands", "SCRIPT COMMANDS"},
                                 {"Example:", "EXAMPLE"},         {"Events", "EVENTS"},
                                 {"Exit status:", "EXIT STATUS"}, {"Progress", "FILES"}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: teselas_manpage DATE\n";
    return 64;
  }
  const std::string help = teselas::helpText("$XDG_DATA_HOME/teselas (by default ~/.local/share/teselas)",
                                             "$XDG_CACHE_HOME/teselas (by default ~/.cache/teselas)");
  std::ostream& out = std::cout;
  out << "'\\\" -*- coding: UTF-8 -*-\n"
      << ".\\\" Made by teselas_manpage from the text of teselas --help.\n"
      << ".TH TESELAS 6 \"" << argv[1] << "\" \"Teselas " TESELAS_VERSION "\" \"Games\"\n";
  std::vector<std::string> blocks = paragraphs(help);
  // The usage line runs straight on into the option list.
  for (size_t b = 0; b < blocks.size(); ++b) {
    const size_t options = blocks[b].find("\nOptions:\n");
    if (blocks[b].starts_with("usage: ") && options != std::string::npos) {
      blocks.insert(blocks.begin() + static_cast<long>(b) + 1, blocks[b].substr(options + 1));
      blocks[b].resize(options);
    }
  }
  for (size_t b = 0; b < blocks.size(); ++b) {
    const std::string& block = blocks[b];
    std::vector<std::string> ls = lines(block);
    if (b == 0) {
      // "Teselas 1.0.0: a picture-and-letters puzzle game in Spanish. Each level ..."
      const std::string body = block.substr(block.find(": ") + 2);
      const std::string summary = body.substr(0, body.find(". "));
      out << ".SH NAME\nteselas \\- " << roff(summary) << "\n";
      continue;
    }
    if (block.starts_with("usage: ")) {
      writeSynopsis(out, block);
      std::string intro = blocks[0].substr(blocks[0].find(": ") + 2);
      intro[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(intro[0])));
      out << ".SH DESCRIPTION\n";
      writeProse(out, lines(intro));
      continue;
    }
    const Section* section = nullptr;
    for (const Section& s : kSections)
      if (block.starts_with(s.lead)) section = &s;
    if (!section) {
      out << ".PP\n";
      writeProse(out, ls);
      continue;
    }
    out << ".SH " << section->name << "\n";
    // A heading line ("Options:", "Script commands, one a line (# starts a comment):") gives the
    // section's name; what it says beyond that becomes the section's first words.
    if (ls[0].ends_with(":")) {
      std::string rest = ls[0].substr(section->lead.size());
      const size_t cut = rest.find_first_not_of(" ,:");
      rest = cut == std::string::npos ? "" : rest.substr(cut, rest.size() - cut - 1) + ".";
      if (!rest.empty()) rest[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
      if (rest.empty())
        ls.erase(ls.begin());
      else
        ls[0] = rest;
    }
    std::string term, text;
    size_t firstItem = 0;
    while (firstItem < ls.size() && !splitItem(ls[firstItem], term, text)) ++firstItem;
    writeProse(out, std::vector<std::string>(ls.begin(), ls.begin() + static_cast<long>(firstItem)));
    if (firstItem < ls.size()) writeItems(out, ls, firstItem);
  }
  return 0;
}
