// The contains-match of list filters. Matched here, in C++, never handed to SQL.
#pragma once

#include <string>

namespace tarvi {

// The filter text trimmed of blanks; "%" and "*" any run, "_" and "?" one character,
// "#" one digit; letters compare exactly. An empty filter matches everything.
// Any filter text is accepted: nothing here fails.
class LikeContainsPattern {
public:
    explicit LikeContainsPattern(const std::string& filter);
    bool matches(const std::string& value) const;
    bool matchesAll() const { return pattern_.empty(); }

private:
    std::u32string pattern_;
};

}  // namespace tarvi
