// The keys that travel between procedures and forms.
#pragma once

#include <compare>
#include <string>

namespace tarvi {

struct StatementKey {
    std::string agent;  // MaeAgente
    int year = 0;       // DecAno
    int month = 0;      // DecMes
    int sequence = 0;   // DecSec
    auto operator<=>(const StatementKey&) const = default;
};

// Fields in key order: MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec.
struct DeedKey {
    std::string agent;     // MaeAgente
    std::string protocol;  // PCabEsPro: "A", "B" or "E"
    long number = 0;       // PCabEsNro
    int year = 0;          // PCabEsAno
    int bis = 0;           // PCabEsBis
    int sequence = 0;      // PCabEsSec
    auto operator<=>(const DeedKey&) const = default;
};

struct OperationLineKey {
    int line = 0;  // PDetNro
    DeedKey deed;
};

struct ParcelHeaderKey {
    int group = 0;  // PPadNro
    DeedKey deed;
};

struct ParcelLineKey {
    ParcelHeaderKey header;
    int line = 0;  // PPadLin
};

struct CertificateKey {
    std::string agent;  // MaeAgente
    int year = 0;       // ConstaAno
    long number = 0;    // ConstaNro
};

}  // namespace tarvi
