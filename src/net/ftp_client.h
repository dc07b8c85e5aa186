#pragma once

// The ftp client of one connection.
class FtpClient {};
