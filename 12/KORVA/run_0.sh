#!/bin/sh
'/tmp/soramdesk_tests-QRJlCh/models/KORVA/Korvamodel' '/tmp/soramdesk_tests-QRJlCh/data/Projects/0/0/KORVA/0.krv'
