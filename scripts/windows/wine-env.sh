# Sourced: the environment every run of the Windows build under Wine has.
# Wine runs this project's own Windows build and installer, nothing else.
cache=${OBWODNIK_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/obwodnik-windows}
qt=${OBWODNIK_QT_WINDOWS:-$cache/qt-6.4.2}
export WINEPREFIX=${WINEPREFIX:-$cache/wine}
export WINEARCH=win64
export WINEDEBUG=-all
# No .NET or HTML engine: nothing here needs them, and their installers ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
# A Linux path as Wine's drive Z: shows it.
windows_path() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }
# The Qt and compiler run-time libraries, found as a Windows program finds
# those on its PATH.
export WINEPATH="$(windows_path "$qt/bin");$(windows_path /usr/lib/gcc/x86_64-w64-mingw32/12-posix);$(windows_path /usr/x86_64-w64-mingw32/lib)"
export QT_PLUGIN_PATH="$(windows_path "$qt/plugins")"
# Qt's offscreen platform on Windows reads fonts from one folder: Debian's
# own, which the Linux tests draw in too.
export QT_QPA_FONTDIR="$(windows_path "$cache/fonts")"
