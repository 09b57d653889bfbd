// Removed once the MFC subset has sources of its own.
