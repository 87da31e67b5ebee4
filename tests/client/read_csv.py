#!/usr/bin/env python3
"""Reads a CSV file with Python's RFC 4180 reader and prints one line per
record: its cells as hexadecimal UTF-8, separated by blanks ("-" for an empty
cell), so the test can compare them byte for byte."""
import csv
import sys

with open(sys.argv[1], newline='', encoding='utf-8') as source:
    for record in csv.reader(source, strict=True):
        print(' '.join(cell.encode('utf-8').hex() or '-' for cell in record))
