// The deed key the payment panels take as six separate parameters and hand back on closing.
#pragma once

#include "common/Keys.h"

#include <string>

namespace tarvi::payments {

struct DeedParams {
    std::string& agent;
    int& year;
    int& bis;
    long& number;
    std::string& protocol;
    int& sequence;

    DeedKey key() const { return {agent, protocol, number, year, bis, sequence}; }
    void give(const DeedKey& k) const {
        agent = k.agent;
        year = k.year;
        bis = k.bis;
        number = k.number;
        protocol = k.protocol;
        sequence = k.sequence;
    }
};

}  // namespace tarvi::payments
