// Turns a component's strings.tsv (id<TAB>text; C escapes allowed; "#" starts a comment
// line) into the source of its exported string table.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

// Checks and escapes the table line by line into a buffer, wraps that in fixed C++ source and
// compares the result with the output file before writing. A malformed line ends the run before
// the output is opened for writing, so the previous file stays as it was. Wrong usage exits with
// 2, other failures with 1.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: StringTableGen strings.tsv out.cpp\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::ostringstream body;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline removes only the line feed, so the carriage return of a CRLF file would
        // otherwise end up in the text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const auto tab = line.find('\t');
        // The first character that is no digit must be the tab: "12<TAB>Hi" gives 2 for both
        // positions, while "1a<TAB>Hi" gives 1 against 2 and is refused.
        if (tab == std::string::npos || tab == 0 || line.find_first_not_of("0123456789") != tab) {
            std::cerr << argv[1] << ":" << lineNo << ": expected an id, a tab and a text\n";
            return 1;
        }
        body << "    {" << line.substr(0, tab) << ", \"";
        const std::string text = line.substr(tab + 1);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\\' && i + 1 < text.size()) {
                body << c << text[++i]; // C escape passes as written
            } else if (c == '\\') {
                // A lone backslash at the end is doubled, or it would escape the closing quote of
                // the literal.
                body << "\\\\";
            } else if (c == '"') {
                body << "\\\"";
            } else if (c == '?') {
                body << "\\?"; // no trigraphs
            } else {
                body << c;
            }
        }
        body << "\"},\n";
    }
    std::ostringstream out;
    out << "// Generated from strings.tsv.\n#include \"com/StringTable.h\"\n\nnamespace {\n"
        << "const com::StringEntry entries[] = {\n"
        << body.str() << "    {0, nullptr}};\n}\n\n"
        << "const com::StringEntry* com::detail::componentStrings() { return entries; }\n\n"
        << "extern \"C\" __attribute__((visibility(\"default\"))) const com::StringEntry* "
           "QvStringTable() { return entries; }\n";
    // Rewrite only on change, so an untouched table rebuilds nothing.
    std::ifstream old(argv[2]);
    std::stringstream oldText;
    oldText << old.rdbuf();
    // A missing output file leaves the stream failed, so it is written even though there is
    // nothing to compare.
    if (old && oldText.str() == out.str())
        return 0;
    std::ofstream o(argv[2]);
    o << out.str();
    return o ? 0 : 1;
}
