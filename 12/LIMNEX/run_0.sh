#!/bin/sh
'/tmp/soramdesk_tests-QRJlCh/models/LIMNEX/LIMNEX_M' '/tmp/soramdesk_tests-QRJlCh/data/Projects/0/0/LIMNEX/0.lmx'
