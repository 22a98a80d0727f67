// Registers the program with the desktop as the program that opens family files (".wzh")
// and GEDCOM files (".ged"): a desktop entry, a MIME type and the default-application choice.
#pragma once

#include <QString>
#include <QStringList>

/// The desktop id under which the program registers itself.
inline constexpr const char *kWurzelhainDesktopId = "wurzelhain.desktop";
/// The MIME types of the two file types.
inline constexpr const char *kWzhMimeType = "application/x-wurzelhain";
inline constexpr const char *kGedcomMimeType = "application/x-gedcom";

/// "wzh", ".wzh" and "..wzh" all give ".wzh"; an empty text stays empty.
QString NormalizeFileExtension(const QString &extension);
/// The MIME type of an extension: the program's own types for ".wzh" and ".ged", otherwise
/// what the MIME database says (empty when it knows none).
QString MimeTypeOfExtension(const QString &extension);

/// Installs the file type for the program at `programPath`: the MIME type (a package in the
/// user's data folder), the program's desktop entry listing the type (its Exec line quotes the
/// path), and, with makeDefault, the program as the type's default application. Files are only
/// written when they change. An empty MIME type becomes "application/x-" + the extension.
/// Always true in the portable layout, where nothing is registered; false when a file could
/// not be written or the default could not be set.
bool RegisterFileType(const QString &extension, const QString &mimeType, const QString &description,
                      const QString &icon, const QString &programPath, bool makeDefault);

/// The Exec line of the program that opens the extension by default, else of the first
/// program associated with its type; empty when none is.
QString GetFileTypeOpenCommand(const QString &extension);
/// True when some program (not necessarily this one) opens the extension.
bool IsFileTypeAssociated(const QString &extension);
/// True when the desktop database names this program as the extension's default.
bool IsFileTypeRegisteredToProgram(const QString &extension);

/// Who wants a registration.
enum class TFileTypeRequest {
    /// The user asked ("Jetzt verknüpfen"): the program becomes the type's default; a failure
    /// is reported in a message box.
    UserAsked,
    /// A command-line switch: the same without any message.
    CommandLine,
    /// The start-up policy: the registration is refreshed, but a default that names another
    /// program is only replaced when the user agrees; declining turns the policy to
    /// "when unregistered" in memory.
    AtStart,
};

/// Registers ".wzh" (description: language text "Wurzelhain-file"). A failure the user asked
/// for is reported in a message box.
bool RegisterWzhFileType(TFileTypeRequest request);
/// Registers ".ged" (description: language text "GEDCOM-file").
bool RegisterGedcomFileType(TFileTypeRequest request);

/// The path of the running program as the registrations name it.
QString RegisteredProgramPath();

/// True when one of the arguments after the first (the program) equals the switch, both
/// compared in lower case.
bool HasCommandLineSwitch(const QStringList &arguments, const QString &commandSwitch);
/// The same with the application's arguments.
bool HasCommandLineSwitch(const QString &commandSwitch);

/// The program's arguments as texts (for use before the application object exists).
QStringList CommandLineArguments(int argc, char **argv);
/// True when "/gedlink" or "/wzhlink" is among the arguments.
bool HasFileTypeSwitch(const QStringList &arguments);
/// Handles "/gedlink" and "/wzhlink" before any window exists: registers the types named
/// without asking anything. Returns -1 when neither switch is present (the program goes on),
/// else the exit code: 0 when every registration succeeded, 1 otherwise.
int HandleFileTypeSwitches(const QStringList &arguments);

/// The start-up policy of Allgemein/WzhLink and Allgemein/GedLink: 2 registers at every
/// start, 1 only when no program opens the type, 0 (and any other value) nothing.
void ApplyFileTypePolicies();
