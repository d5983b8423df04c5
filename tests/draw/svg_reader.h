// The SVG that zolt-draw writes, read back with expat: every element with
// its attributes, the class of the group around it and its text.
#pragma once

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <expat.h>
#include <gtest/gtest.h>

#include "draw/draw.h"

namespace drawtest {

struct element {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::string group;      // class of the innermost <g> around it
    std::string text;
};

namespace svgread {

struct parse {
    std::vector<element> elements;
    std::vector<std::size_t> open;      // indices of the open elements
    std::vector<std::string> groups;
};

inline void on_start(void* data, const XML_Char* name, const XML_Char** attrs)
{
    parse* p = static_cast<parse*>(data);
    element e;
    e.name = name;
    for (int i = 0; attrs[i] != nullptr; i += 2)
        e.attrs[attrs[i]] = attrs[i + 1];
    e.group = p->groups.empty() ? "" : p->groups.back();
    if (e.name == "g")
        p->groups.push_back(e.attrs["class"]);
    p->open.push_back(p->elements.size());
    p->elements.push_back(e);
}

inline void on_end(void* data, const XML_Char* name)
{
    parse* p = static_cast<parse*>(data);
    if (std::string(name) == "g")
        p->groups.pop_back();
    p->open.pop_back();
}

inline void on_text(void* data, const XML_Char* s, int len)
{
    parse* p = static_cast<parse*>(data);
    if (!p->open.empty())
        p->elements[p->open.back()].text.append(s, static_cast<std::size_t>(len));
}

}  // namespace svgread

// Parses svg with expat; fails the test when it is not well-formed XML.
inline std::vector<element> parse_svg(const std::string& svg)
{
    svgread::parse p;
    XML_Parser x = XML_ParserCreate("UTF-8");
    XML_SetUserData(x, &p);
    XML_SetElementHandler(x, svgread::on_start, svgread::on_end);
    XML_SetCharacterDataHandler(x, svgread::on_text);
    const XML_Status st = XML_Parse(x, svg.data(), static_cast<int>(svg.size()), XML_TRUE);
    EXPECT_EQ(st, XML_STATUS_OK) << "line " << XML_GetCurrentLineNumber(x) << ": "
                                 << XML_ErrorString(XML_GetErrorCode(x));
    XML_ParserFree(x);
    return p.elements;
}

inline double num(const element& e, const char* attr)
{
    const auto it = e.attrs.find(attr);
    if (it == e.attrs.end()) {
        ADD_FAILURE() << "<" << e.name << "> has no " << attr;
        return NAN;
    }
    char* end = nullptr;
    const double v = std::strtod(it->second.c_str(), &end);
    EXPECT_EQ(*end, '\0') << attr << "=\"" << it->second << "\"";
    return v;
}

// Returns the elements of all that have cls among their classes.
inline std::vector<element> of_class(const std::vector<element>& all, const char* cls)
{
    std::vector<element> out;
    for (const element& e : all) {
        const auto it = e.attrs.find("class");
        if (it == e.attrs.end())
            continue;
        const std::string words = " " + it->second + " ";
        if (words.find(std::string(" ") + cls + " ") != std::string::npos)
            out.push_back(e);
    }
    return out;
}

// Returns the elements named name in the group of class group.
inline std::vector<element> in_group(const std::vector<element>& all, const char* name, const char* group)
{
    std::vector<element> out;
    for (const element& e : all)
        if (e.name == name && e.group == group)
            out.push_back(e);
    return out;
}

// Returns the texts of the elements.
inline std::vector<std::string> texts_of(const std::vector<element>& es)
{
    std::vector<std::string> out;
    for (const element& e : es)
        out.push_back(e.text);
    return out;
}

// Returns the box a reader draws about the <text> t: its width held by its
// textLength, from the font's ascent above its baseline to its descent
// below.
inline draw::box box_of_text(const element& t)
{
    const double size = num(t, "font-size");
    const auto len = t.attrs.find("textLength");
    const double w = len != t.attrs.end() ? std::strtod(len->second.c_str(), nullptr)
                                          : draw::text_width(t.text.c_str(), size, t.attrs.count("font-weight") > 0);
    const auto anchor = t.attrs.find("text-anchor");
    const std::string a = anchor == t.attrs.end() ? "start" : anchor->second;
    const double x = num(t, "x");
    const double x0 = a == "middle" ? x - w / 2 : a == "end" ? x - w
                                                             : x;
    const double y = num(t, "y");
    return {x0, y - draw::ASCENT * size, x0 + w, y + draw::DESCENT * size};
}

}  // namespace drawtest
