#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli.h"
#include "text/text.h"

namespace cli {

namespace {

constexpr const char* OPTIONS_END = "--";       // after it, every word is an operand
constexpr const char* HELP_SHORT = "-h";
constexpr const char* HELP_LONG = "--help";
constexpr const char* VERSION = "--version";
constexpr const char* LONG_PREFIX = "--";       // only a long option takes "=VALUE"
constexpr std::size_t LONG_PREFIX_LEN = 2;
constexpr char VALUE_SEP = '=';
constexpr option OUTPUT = {"-o", "a file name", nullptr, false};
constexpr char DEFAULT_OPEN = '{';              // "{--depth}" in the help: its default
constexpr char DEFAULT_CLOSE = '}';
constexpr const char* OPERAND_DEFAULT = "operand";

bool is(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

// Returns true when the word a names the option o: its name alone, or for a
// long option that takes a value, "name=VALUE". Sets *attached to the VALUE,
// null when there is none.
bool names(const char* a, const option* o, const char** attached)
{
    *attached = nullptr;
    const std::size_t n = std::strlen(o->name);
    if (std::strncmp(a, o->name, n) != 0)
        return false;
    if (a[n] == '\0')
        return true;
    if (a[n] != VALUE_SEP || o->needs == nullptr || std::strncmp(o->name, LONG_PREFIX, LONG_PREFIX_LEN) != 0)
        return false;               // "--depthx", "-o=x", "--allow-overlap=yes"
    *attached = a + n + 1;
    return true;
}

// Takes the value of o, the option of argv[*i], into *value: attached to
// its name, or the next word, and then steps *i over that; for a flag, its
// name. Returns false after saying why not.
bool take(const tool* t, const option* o, const char* attached, int argc, char** argv, int* i,
          const char** value)
{
    if (o->needs == nullptr) {
        *value = o->name;           // a flag said twice says the same
        return true;
    }
    if (*value != nullptr)
        return text::fail(t->progname, "option '%s' given twice", o->name);
    if (attached != nullptr)
        *value = attached;
    else if (*i + 1 < argc)
        *value = argv[++*i];
    else
        return text::fail(t->progname, "option '%s' needs %s", o->name, o->needs);
    return true;
}

// Returns the default that "{NAME}" in t's help stands for, NAME being the n
// characters at name.
const char* default_named(const tool* t, const char* name, std::size_t n)
{
    const std::string want(name, n);
    if (want == OUTPUT.name)
        return t->output;
    if (want == OPERAND_DEFAULT)
        return t->input;
    for (int k = 0; k < t->noptions; k++)
        if (want == t->options[k].name) {
            assert(t->options[k].dflt != nullptr);
            return t->options[k].dflt;
        }
    assert(false && "the help names an option the tool does not have");
    return "";
}

// Prints t's help on standard output, each "{NAME}" as its default.
void print_help(const tool* t)
{
    for (const char* p = t->help; *p != '\0'; p++) {
        const char* end = *p == DEFAULT_OPEN ? std::strchr(p, DEFAULT_CLOSE) : nullptr;
        if (end == nullptr) {
            std::putchar(*p);
            continue;
        }
        std::fputs(default_named(t, p + 1, static_cast<std::size_t>(end - p - 1)), stdout);
        p = end;
    }
}

}  // namespace

args parse(const tool* t, int argc, char** argv, command* c)
{
    assert(t->noptions >= 0 && t->noptions <= MAX_OPTIONS);
    c->operand = nullptr;
    c->output = nullptr;
    for (const char*& v : c->value)
        v = nullptr;
    bool options_end = false;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        // an operand
        if (options_end || a[0] != '-' || a[1] == '\0') {
            if (c->operand != nullptr) {
                text::fail(t->progname, "unexpected argument '%s'", text::shown(a).c_str());
                return args::usage;
            }
            c->operand = a;
            continue;
        }
        // the options every tool has
        if (is(a, OPTIONS_END)) {
            options_end = true;
            continue;
        }
        if (is(a, HELP_SHORT) || is(a, HELP_LONG)) {
            print_help(t);
            return args::done;
        }
        if (is(a, VERSION)) {
            std::printf("%s %s\n", t->progname, t->version);
            return args::done;
        }
        const char* attached;
        if (names(a, &OUTPUT, &attached)) {
            if (!take(t, &OUTPUT, attached, argc, argv, &i, &c->output))
                return args::usage;
            continue;
        }
        // the tool's own
        int k = 0;
        while (k < t->noptions && !names(a, &t->options[k], &attached))
            k++;
        if (k == t->noptions) {
            text::fail(t->progname, "unknown option '%s'", text::shown(a).c_str());
            return args::usage;
        }
        if (!take(t, &t->options[k], attached, argc, argv, &i, &c->value[k]))
            return args::usage;
    }
    for (int k = 0; k < t->noptions; k++)
        if (t->options[k].required && c->value[k] == nullptr) {
            text::fail(t->progname, "option '%s' is required", t->options[k].name);
            return args::usage;
        }
    if (c->operand == nullptr)
        c->operand = t->input;
    if (c->output == nullptr)
        c->output = t->output;
    return args::run;
}

}  // namespace cli
