#pragma once

#include <QString>

namespace eot {

// The finder's choices and results; one record for the life of the program,
// read and written only by the finder's operations.
struct FinderState {
    // Selection: code, index and SOT class of a group always belong to one row
    // of the frequency table. SOT classes stay 0 until their group first changes.
    QString transmitterCode = QStringLiteral("00");
    QString receiver1Code = QStringLiteral("00");
    QString receiver2Code = QStringLiteral("00");
    int transmitterIndex = 0;
    int receiver1Index = 0;
    int receiver2Index = 0;
    int transmitterSot = 0;
    int receiver1Sot = 0;
    int receiver2Sot = 0;
    int familyIndex = 0;
    QString family = QStringLiteral("3-7");
    QString designation;

    // Device slots of the module look-up.
    QString device1Role;
    int device1Sot = 0;
    QString device1Code;
    QString device2Role;
    int device2Sot = 0;
    QString device2Code;
    int twoDevices = 0;
    QString device1Type;
    QString device2Type;
    QString device1Variant;
    QString device2Variant;
};

// Family text of a family index: 0 "3-7", 1 "9", 2 "1".
QString familyOfIndex(int familyIndex);

// The designation that "Znajdź EOT" composes; empty when the choices name no device.
QString composeDesignation(const FinderState& s);

// Assigns the device slots from the selection (the five role rules, in order,
// a later rule overwriting an earlier one).
void assignRoles(FinderState& s);

} // namespace eot
