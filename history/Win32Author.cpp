/*
 * Takes the user name from GetUserNameW, whose returned size counts the closing null, else from
 * USERNAME, and the host from QSysInfo; user may stay empty.
 */
#include "history/Author.h"

#include <QSysInfo>

#include <windows.h>

namespace history {

Author Author::current()
{
    Author who;
    wchar_t name[256 + 1];
    DWORD size = DWORD(std::size(name));
    if (GetUserNameW(name, &size) && size > 0)
        who.user = QString::fromWCharArray(name, int(size) - 1);
    if (who.user.isEmpty())
        who.user = qEnvironmentVariable("USERNAME");
    who.host = QSysInfo::machineHostName();
    return who;
}

} // namespace history
