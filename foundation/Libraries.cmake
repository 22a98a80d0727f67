# Picture metadata through exiv2, audio tags through TagLib, downloads of media files through
# Qt's network access.
find_package(PkgConfig REQUIRED)
pkg_check_modules(EXIV2 REQUIRED IMPORTED_TARGET exiv2)
pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET taglib)
find_package(Qt6 REQUIRED COMPONENTS Network)
target_link_libraries(${target} PUBLIC PkgConfig::EXIV2 PkgConfig::TAGLIB Qt6::Network)
