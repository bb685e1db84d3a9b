#pragma once

#include <QString>

namespace history {

// Who makes a change: the operating-system user and the workstation.
struct Author {
    QString user;
    QString host;

    // The user this process runs as (its login name; the number when the
    // system names none) and the machine's host name.
    static Author current();
};

} // namespace history
