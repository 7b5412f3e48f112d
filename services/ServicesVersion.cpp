// Keeps the services library non-empty while its stand-ins are being written.
namespace services { int ServicesLibraryMarker() { return 0; } }
