# The project's commands; see README.md.
.PHONY: test build clean

test:
	@tools/run-tests.sh

build:
	@tools/run-tests.sh --build-only

clean:
	rm -rf build/host build/i686 build/x86_64
