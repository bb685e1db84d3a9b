#pragma once

#include <QString>

#include <array>

namespace plan {

// The two plan pictures and the files the plan window loads them from.
struct PlanPicture {
    const char* plan; // the plan's caption
    const char* file;

    static const std::array<PlanPicture, 2>& all();
    static QString kzn1File() { return QString::fromLatin1(all()[0].file); }
    static QString kznFile() { return QString::fromLatin1(all()[1].file); }
};

} // namespace plan
