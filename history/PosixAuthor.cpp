/*
 * Takes the effective user's name from the password database, else from USER, else the numeric
 * uid, so user is never empty; host comes from QSysInfo.
 */
#include "history/Author.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace history {

Author Author::current()
{
    Author who;
    const uid_t uid = ::geteuid();
    if (const passwd* entry = ::getpwuid(uid))
        who.user = QString::fromLocal8Bit(entry->pw_name);
    if (who.user.isEmpty())
        who.user = qEnvironmentVariable("USER");
    if (who.user.isEmpty())
        who.user = QString::number(uid);
    who.host = QSysInfo::machineHostName();
    return who;
}

} // namespace history
