/*
 * Derives an EOT designation and the roles of up to two devices from a FinderState's transmitter
 * and receiver choices. familyOfIndex maps a list index to its family text, composeDesignation
 * builds the name from the device codes, with "00" standing for no device, and assignRoles fills
 * the device1 and device2 fields from the indexes. In both functions every rule is tested in turn,
 * and a later rule that matches overrides an earlier one.
 */
#include "eot/FinderState.h"

#include "eot/FrequencyChoice.h"

namespace eot {

QString familyOfIndex(int familyIndex)
{
    switch (familyIndex) {
    case 1: return QStringLiteral("9");
    case 2: return QStringLiteral("1");
    // Index 0, and any index other than 1 or 2, gives "3-7".
    default: return QStringLiteral("3-7");
    }
}

QString composeDesignation(const FinderState& s)
{
    const QString& tx = s.transmitterCode;
    const QString& r1 = s.receiver1Code;
    const QString& r2 = s.receiver2Code;
    const int iN = s.transmitterIndex;
    const int i1 = s.receiver1Index;
    const int i2 = s.receiver2Index;
    const QString none = QStringLiteral("00");
    const QString end = QStringLiteral("0");

    // Every rule is tested; a rule that applies replaces the name, so where
    // two apply (2b and 2c) the later one wins.
    QString name;
    if (tx == none && r1 != none) {
        // With transmitter "00", receiver 1 "12" at index 2 and receiver 2 "34" at index 5, the
        // name is "EOT-312340". With receiver 2 at index 0, the i2 < i1 rule first gives
        // "EOT-300120", and the i2 == 0 rule then replaces it with "EOT-312000".
        if (i1 < i2)
            name = QStringLiteral("EOT-3") + r1 + r2 + end;
        if (i2 < i1)
            name = QStringLiteral("EOT-3") + r2 + r1 + end;
        if (i2 == 0)
            name = QStringLiteral("EOT-3") + r1 + none + end;
    }
    if (tx != none && s.family == QLatin1String("3-7")) {
        if (r1 != none && iN > 5 && iN != i1)
            name = QStringLiteral("EOT-5") + tx + r1 + end;
        if (r1 == none && iN < 6)
            name = QStringLiteral("EOT-7") + tx + end;
        if (r1 == none && iN > 5)
            name = QStringLiteral("EOT-6") + tx + end;
    }
    if (tx != none && iN < 6 && s.family == QLatin1String("9"))
        name = QStringLiteral("EOT-9") + tx + end;
    if (tx != none && iN > 1 && iN < 6 && s.family == QLatin1String("1"))
        name = QStringLiteral("EOT-1") + tx + end;
    // Empty when no rule applies, for example family "9" with a transmitter index of 6 or more.
    return name;
}

void assignRoles(FinderState& s)
{
    const auto device1 = [&s](const char* role, int sot, const QString& code) {
        s.device1Role = QString::fromLatin1(role);
        s.device1Sot = sot;
        s.device1Code = code;
    };
    const auto noDevice2 = [&s] {
        s.device2Role.clear();
        s.twoDevices = 0;
    };
    const auto device2 = [&s](int sot, const QString& code) {
        s.device2Role = QStringLiteral("O");
        s.device2Sot = sot;
        s.device2Code = code;
        s.twoDevices = 1;
    };

    if (s.transmitterIndex != 0 && s.receiver1Index == 0) {
        device1("N", s.transmitterSot, s.transmitterCode);
        noDevice2();
    }
    if (s.transmitterIndex != 0 && s.receiver1Index != 0) {
        device1("N", s.transmitterSot, s.transmitterCode);
        device2(s.receiver1Sot, s.receiver1Code);
    }
    if (s.transmitterIndex == 0 && s.receiver2Index == 0) {
        device1("O", s.receiver1Sot, s.receiver1Code);
        noDevice2();
    }
    // With no transmitter, receiver 1 set and receiver 2 at index 0, this block gives two devices,
    // and the next block turns them back into one.
    if (s.transmitterIndex == 0 && s.receiver1Index != 0) {
        device1("O", s.receiver1Sot, s.receiver1Code);
        device2(s.receiver2Sot, s.receiver2Code);
    }
    if (s.transmitterIndex == 0 && s.receiver1Index != 0 && s.receiver2Index == 0) {
        device1("O", s.receiver1Sot, s.receiver1Code);
        noDevice2();
    }
}

} // namespace eot
