#include "batch/command_line.h"

#include <cstring>
#include <getopt.h>
#include <string_view>

#include "batch/palette_source.h"
#include "machine/printable_text.h"

namespace quillmar {

namespace {

using std::string_view;

// Values getopt_long gives the long options without a letter of their own.
enum LongOption : int {
    palette_option = 256,
    set_palette_option,
    format_option,
    colours_option,
    version_option,
};

constexpr char dry_run_letter = 'n';
constexpr char help_letter = 'h';

// "-" first: the names come back in their order among the options (code 1),
// whatever POSIXLY_CORRECT says; ":" next: a missing value is told apart
// from an unknown option, and nothing is printed by getopt itself.
constexpr char short_options[] = "-:nh";

constexpr option long_options[] = {
    {"palette", no_argument, nullptr, palette_option},
    {"set-palette", required_argument, nullptr, set_palette_option},
    {"format", required_argument, nullptr, format_option},
    {"colours", required_argument, nullptr, colours_option},
    {"colors", required_argument, nullptr, colours_option},
    {"dry-run", no_argument, nullptr, dry_run_letter},
    {"help", no_argument, nullptr, help_letter},
    {"version", no_argument, nullptr, version_option},
    {nullptr, 0, nullptr, 0},
};

const char* option_name(int code) {
    for (const option& known : long_options) {
        if (known.name != nullptr && known.val == code) return known.name;
    }
    return "";
}

// Built a piece at a time: GCC 12 warns falsely of "text" + std::string
// in optimised builds (-Wrestrict).
std::string quoted(string_view text) {
    std::string shown = "\"";
    shown += printable(text);
    shown += '"';
    return shown;
}

const char* const see_help = " (see quillmar --help)";

// A batch command is named anywhere before "--"; elsewhere the arguments
// are the editor's, and may hold words that look like options.
bool names_a_batch_command(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const string_view argument = argv[i];
        if (argument == "--") return false;
        if (argument == "--palette" || argument == "--set-palette" || argument.starts_with("--set-palette=")) {
            return true;
        }
    }
    return false;
}

// FIRST-LAST, counted from 1, as many as the registers at most.
bool read_colour_range(string_view text, ColourRange& range) {
    const std::size_t dash = text.find('-');
    if (dash == string_view::npos) return false;
    auto number = [](string_view digits, int& value) {
        if (digits.empty() || digits.size() > 4) return false;
        value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        return true;
    };
    ColourRange read;
    if (!number(text.substr(0, dash), read.first) || !number(text.substr(dash + 1), read.last)) return false;
    if (read.first < 1 || read.last < read.first || read.count() > most_palette_colours) return false;
    range = read;
    return true;
}

// What was given of each option, so that a second giving can be compared.
struct Given {
    bool palette = false;
    bool set_palette = false;
    bool format = false;
    std::string format_text;
    bool colours = false;
    std::string colours_text;
    bool dry_run = false;
    bool help = false;
    bool version = false;
};

class LineReader {
public:
    explicit LineReader(CommandLine& line) : line_(line) {}

    void refuse(std::string why) {
        if (!line_.refused()) line_.refusal = std::move(why);
    }

    // An option that takes a value, given twice, must be given the same.
    bool once(bool& given, std::string& kept, const char* name, const char* value) {
        if (given && kept != value) {
            refuse(std::string("--") + name + " is given twice, as " + quoted(kept) + " and " + quoted(value));
            return false;
        }
        given = true;
        kept = value;
        return true;
    }

    void take(int code, const char* value) {
        switch (code) {
            case palette_option: given_.palette = true; break;
            case set_palette_option:
                once(given_.set_palette, line_.source, "set-palette", value);
                break;
            case format_option:
                if (once(given_.format, given_.format_text, "format", value) &&
                    !palette_format_named(value, line_.format)) {
                    refuse("--format must be text, gpl, pal, hex or json, not " + quoted(value));
                }
                break;
            case colours_option:
                if (once(given_.colours, given_.colours_text, "colours", value) &&
                    !read_colour_range(value, line_.colours)) {
                    refuse("--colours must be FIRST-LAST, counted from 1, of at most " +
                           std::to_string(most_palette_colours) + " colours (such as 1-16), not " + quoted(value));
                }
                break;
            case dry_run_letter: given_.dry_run = line_.dry_run = true; break;
            case help_letter: given_.help = true; break;
            case version_option: given_.version = true; break;
            default: break;
        }
    }

    // What the options given say the command is, and whether they go with it.
    void settle() {
        if (given_.help) {
            line_.mode = CommandMode::help;
            return;
        }
        if (given_.version) {
            line_.mode = CommandMode::version;
            return;
        }
        if (given_.palette && given_.set_palette) {
            refuse("--palette and --set-palette cannot be given together" + std::string(see_help));
            return;
        }
        line_.mode = given_.palette ? CommandMode::palette
                     : given_.set_palette ? CommandMode::set_palette
                                          : CommandMode::editor;
        if (given_.format && line_.mode != CommandMode::palette) {
            refuse("--format goes with --palette (quillmar --palette --format=FORMAT FILE...)");
        } else if ((given_.dry_run || given_.colours) && line_.mode != CommandMode::set_palette) {
            refuse(std::string(given_.dry_run ? "--dry-run" : "--colours") +
                   " goes with --set-palette (quillmar --set-palette=SOURCE FILE...)");
        } else if (line_.mode == CommandMode::palette) {
            check_palette_names();
        } else if (line_.mode == CommandMode::set_palette && line_.names.empty()) {
            refuse("--set-palette needs the pictures to set it in (quillmar --set-palette=SOURCE FILE...)");
        }
    }

private:
    void check_palette_names() {
        if (line_.names.empty()) {
            refuse("--palette needs the pictures to print (quillmar --palette FILE...)");
            return;
        }
        const bool one_palette_a_file = line_.format == PaletteFormat::gpl || line_.format == PaletteFormat::pal ||
                                        line_.format == PaletteFormat::hex;
        if (one_palette_a_file && line_.names.size() > 1) {
            refuse("--format=" + given_.format_text + " prints the palette of one picture, not of " +
                   std::to_string(line_.names.size()));
        }
    }

    CommandLine& line_;
    Given given_;
};

// The argument getopt_long found no option in, as it was typed.
std::string unknown_option(char** argv, int optind_after, int letter) {
    // An unknown letter may stand inside a cluster such as -nV: only the
    // letter is shown, as the option it would be on its own.
    if (letter != 0) return quoted(std::string("-") + static_cast<char>(letter));
    string_view argument = argv[optind_after - 1];
    argument = argument.substr(0, argument.find('='));
    return quoted(argument);
}

}  // namespace

CommandLine read_command_line(int argc, char** argv) {
    CommandLine line;
    const bool options_first = argc > 1 && argv[1][0] == '-' && argv[1][1] != '\0';
    if (!names_a_batch_command(argc, argv) && !options_first) {
        line.names.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
        return line;
    }

    LineReader reader(line);
    opterr = 0;
    optind = 0;   // a fresh scan, also for the second line a process reads
    for (;;) {
        const int code = getopt_long(argc, argv, short_options, long_options, nullptr);
        if (code == -1) break;
        if (code == 1) {
            line.names.emplace_back(optarg);
        } else if (code == ':') {
            reader.refuse(std::string("--") + option_name(optopt) + " needs a value" + see_help);
        } else if (code == '?') {
            // A letter of ours here is a long option given a value it does
            // not take (--dry-run=yes).
            const bool ours = optopt == dry_run_letter || optopt == help_letter || optopt == palette_option ||
                              optopt == version_option;
            if (ours) {
                reader.refuse(std::string("--") + option_name(optopt) + " takes no value, not " +
                              quoted(argv[optind - 1]) + see_help);
            } else {
                reader.refuse("unknown option " + unknown_option(argv, optind, optopt) + see_help);
            }
        } else {
            reader.take(code, optarg);
        }
    }
    // After "--", everything is a name, even one that starts with "-".
    for (int i = optind; i < argc; ++i) line.names.emplace_back(argv[i]);
    reader.settle();
    return line;
}

}  // namespace quillmar
