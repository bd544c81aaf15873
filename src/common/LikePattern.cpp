// Contains-match of list filters over code points. The matcher is the classic two-pointer
// wildcard walk: on a mismatch it only ever returns to the last "any run" seen, which is
// correct because every other token matches exactly one character. Time is bounded by
// pattern length times value length, and there is no recursion, so no filter can stall a form.
#include "common/LikePattern.h"

#include "common/Utf8.h"

namespace tarvi {
namespace {

std::string trimBlanks(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

bool isAnyRun(char32_t c) { return c == U'%' || c == U'*'; }

bool matchesOne(char32_t p, char32_t v) {
    if (p == U'_' || p == U'?') return true;
    if (p == U'#') return v >= U'0' && v <= U'9';
    return p == v;
}

}  // namespace

LikeContainsPattern::LikeContainsPattern(const std::string& filter) {
    const std::u32string trimmed = DecodeUtf8(trimBlanks(filter));
    if (trimmed.empty()) return;
    // Contains: an implicit run at both ends; consecutive runs collapse into one.
    pattern_.push_back(U'%');
    for (char32_t c : trimmed) {
        if (isAnyRun(c) && isAnyRun(pattern_.back())) continue;
        pattern_.push_back(isAnyRun(c) ? U'%' : c);
    }
    if (pattern_.back() != U'%') pattern_.push_back(U'%');
}

bool LikeContainsPattern::matches(const std::string& value) const {
    if (pattern_.empty()) return true;
    const std::u32string v = DecodeUtf8(value);
    std::size_t p = 0, i = 0;
    std::size_t starP = std::u32string::npos, starI = 0;
    while (i < v.size()) {
        if (p < pattern_.size() && pattern_[p] == U'%') {
            starP = p++;
            starI = i;
        } else if (p < pattern_.size() && matchesOne(pattern_[p], v[i])) {
            ++p;
            ++i;
        } else if (starP != std::u32string::npos) {
            p = starP + 1;
            i = ++starI;
        } else {
            return false;
        }
    }
    while (p < pattern_.size() && pattern_[p] == U'%') ++p;
    return p == pattern_.size();
}

}  // namespace tarvi
